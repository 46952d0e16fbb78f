/*
 * Builds the description of a project file from its path and, for a session, from selected members
 * of its JSON, then turns it into JSON for output. The path gives the names, label and time; the
 * contents give version and counts, with the file name as a second source for the version. What
 * cannot be found stays an empty optional and comes out as null, so a damaged file still gets an
 * entry.
 */
#include "project/file_entries.h"

#include <nlohmann/json.hpp>

#include "assignments/assignment_code.h"
#include "assignments/text_rules.h"
#include "assignments/whole_numbers.h"
#include "project/file_kinds.h"
#include "project/project_basics.h"
#include "storage/file_utils.h"

namespace scoreharbour {

namespace {

// What a session snapshot is read from.
const JsonPeekRequest& snapshot_request() {
    static const JsonPeekRequest request{
        {"sessionVersion"}, {"sessionMetadata", "version"}, {"classList", "students"}, {"finalGrades"}};
    return request;
}

// An empty list counts as 0, while a missing member or a plain value gives nothing, so "no
// students" and "unknown" stay apart.
std::optional<std::uint64_t> member_count(const JsonPeek* value) {
    if (value && value->is_container()) return value->size;
    return std::nullopt;
}

// Passes a null object on as null, so nested lookups can be chained without a check at each level.
const JsonPeek* member(const JsonPeek* object, std::string_view key) { return object ? object->member(key) : nullptr; }

}  // namespace

const JsonPeekRequest& session_request() {
    // The snapshot is the whole value or, in a session document, its `session`.
    static const JsonPeekRequest request =
        JsonPeekRequest{{"format"}}.add(snapshot_request()).add("session", snapshot_request());
    return request;
}

ProjectFileEntry make_file_entry(const std::filesystem::path& path, std::string_view folder_label) {
    return make_file_entry(path, folder_label, modified_milliseconds(path));
}

ProjectFileEntry make_file_entry(const std::filesystem::path& path, std::string_view folder_label,
                                 std::uint64_t modified) {
    ProjectFileEntry entry;
    entry.path = path_text(path);
    // Text that is not valid UTF-8 is left out here because these strings end up in JSON, whose
    // dump throws on it by default. For "Essay.json" the name is "Essay"; when the stem cannot be
    // used, the name takes the file name, which may itself be empty.
    std::string file_name = path.filename().string();
    if (text::is_valid_utf8(file_name)) entry.file_name = file_name;
    std::string stem = path.stem().string();
    entry.name = !stem.empty() && text::is_valid_utf8(stem) ? stem : entry.file_name;
    entry.folder = std::string(folder_label);
    entry.modified = modified;
    return entry;
}

std::optional<std::string> snapshot_version(const JsonPeek& snapshot) {
    const JsonPeek* version = snapshot.member("sessionVersion");
    // The metadata is asked only when sessionVersion is absent. A sessionVersion of an unusable
    // type, such as a list, gives no version even if the metadata has one.
    if (!version) version = member(snapshot.member("sessionMetadata"), "version");
    if (!version) return std::nullopt;
    if (version->is_string()) return version->scalar.get<std::string>();
    // The number 7 becomes "007", while the string "7" is kept as it is.
    if (auto number = whole_u64(version->scalar)) return padded_version(*number);
    return std::nullopt;
}

// Peeks with the same members the file reader asks for, so both overloads follow one rule.
std::optional<std::string> snapshot_version(const nlohmann::json& snapshot) {
    return snapshot_version(peek_json_value(snapshot, snapshot_request()));
}

SessionFileEntry session_file_summary(ProjectFileEntry entry, const std::filesystem::path& path) {
    return session_file_summary(std::move(entry), path, peek_project_json(path));
}

SessionFileEntry session_file_summary(ProjectFileEntry entry, const std::filesystem::path& path,
                                      const std::optional<JsonPeek>& contents) {
    SessionFileEntry summary;
    if (contents) {
        // A session document wraps the snapshot in `session`; otherwise the value itself is taken
        // as the snapshot.
        const JsonPeek& snapshot = is_session_document(*contents) ? *contents->member("session") : *contents;
        summary.version = snapshot_version(snapshot);
        summary.students = member_count(member(snapshot.member("classList"), "students"));
        summary.graded = member_count(snapshot.member("finalGrades"));
    }
    // Reached for an unreadable file as well: a stem that parses as an assignment code still
    // supplies the version, but the counts stay empty.
    if (!summary.version) {
        std::string stem = path.stem().string();
        if (text::is_valid_utf8(stem)) {
            if (auto code = parse_assignment_code(stem)) summary.version = code->version;
        }
    }
    summary.file = std::move(entry);
    return summary;
}

nlohmann::ordered_json file_entry_json(const ProjectFileEntry& entry) {
    return {{"path", entry.path},
            {"name", entry.name},
            {"fileName", entry.file_name},
            {"folder", entry.folder},
            {"modified", entry.modified}};
}

nlohmann::ordered_json session_entry_json(const SessionFileEntry& entry) {
    using Ordered = nlohmann::ordered_json;
    Ordered json = file_entry_json(entry.file);
    // The key is written even without a value, as null, so readers find the same keys in each
    // session entry.
    json["version"] = entry.version ? Ordered(*entry.version) : Ordered();
    json["students"] = entry.students ? Ordered(*entry.students) : Ordered();
    json["graded"] = entry.graded ? Ordered(*entry.graded) : Ordered();
    return json;
}

}  // namespace scoreharbour
