#include "project/file_entries.h"

#include "assignments/assignment_code.h"
#include "assignments/text_rules.h"
#include "assignments/whole_numbers.h"
#include "project/project_basics.h"
#include "storage/file_utils.h"

namespace scoreharbour {

namespace {

std::optional<std::uint64_t> member_count(const nlohmann::json& value) {
    if (value.is_array() || value.is_object()) return value.size();
    return std::nullopt;
}

const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace

ProjectFileEntry make_file_entry(const std::filesystem::path& path, std::string_view folder_label) {
    ProjectFileEntry entry;
    entry.path = path_text(path);
    std::string file_name = path.filename().string();
    if (text::is_valid_utf8(file_name)) entry.file_name = file_name;
    std::string stem = path.stem().string();
    entry.name = !stem.empty() && text::is_valid_utf8(stem) ? stem : entry.file_name;
    entry.folder = std::string(folder_label);
    entry.modified = modified_milliseconds(path);
    return entry;
}

std::optional<std::string> snapshot_version(const nlohmann::json& snapshot) {
    const nlohmann::json* version = member(snapshot, "sessionVersion");
    if (!version) {
        if (const nlohmann::json* metadata = member(snapshot, "sessionMetadata")) version = member(*metadata, "version");
    }
    if (!version) return std::nullopt;
    if (version->is_string()) return version->get<std::string>();
    if (auto number = whole_u64(*version)) return padded_version(*number);
    return std::nullopt;
}

SessionFileEntry session_file_summary(ProjectFileEntry entry, const std::filesystem::path& path) {
    SessionFileEntry summary;
    auto snapshot = read_session_snapshot(path);
    if (snapshot) {
        summary.version = snapshot_version(*snapshot);
        if (const nlohmann::json* class_list = member(*snapshot, "classList")) {
            if (const nlohmann::json* students = member(*class_list, "students")) summary.students = member_count(*students);
        }
        if (const nlohmann::json* grades = member(*snapshot, "finalGrades")) summary.graded = member_count(*grades);
    }
    if (!summary.version) {
        std::string stem = path.stem().string();
        if (text::is_valid_utf8(stem)) {
            if (auto code = parse_assignment_code(stem)) summary.version = code->version;
        }
    }
    summary.file = std::move(entry);
    return summary;
}

nlohmann::json file_entry_json(const ProjectFileEntry& entry) {
    return {{"path", entry.path},
            {"name", entry.name},
            {"fileName", entry.file_name},
            {"folder", entry.folder},
            {"modified", entry.modified}};
}

nlohmann::json session_entry_json(const SessionFileEntry& entry) {
    nlohmann::json json = file_entry_json(entry.file);
    json["version"] = entry.version ? nlohmann::json(*entry.version) : nlohmann::json();
    json["students"] = entry.students ? nlohmann::json(*entry.students) : nlohmann::json();
    json["graded"] = entry.graded ? nlohmann::json(*entry.graded) : nlohmann::json();
    return json;
}

}  // namespace scoreharbour
