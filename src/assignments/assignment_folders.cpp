/*
 * Treats the real folders directly inside a project's Assignments folder as assignments, reads
 * them into summaries, and creates or renames them from an AssignmentInfo. A summary is put
 * together from disk at every call, from assignment.json, the folder's own name and the files in
 * the folder, Sessions and Exports. Creating and renaming build on that reading: creation searches
 * the summaries for the same assignment, and a rename takes the new name from the summary's info.
 * New info must therefore be written with write_assignment_file before rename_assignment_folder
 * can act on it. Changes report failure through Result or Status, while reading a summary leaves
 * out what it cannot read.
 */
#include "assignments/assignment_folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "assignments/assignment_code.h"
#include "assignments/assignment_details.h"
#include "assignments/text_rules.h"
#include "assignments/whole_numbers.h"
#include "project/file_kinds.h"
#include "project/project_basics.h"
#include "project/visible_names.h"
#include "storage/file_utils.h"
#include "storage/json_text.h"
#include "storage/project_links.h"

namespace scoreharbour {

namespace fs = std::filesystem;

namespace {

// Builds a label relative to the project, with "/" between the parts: folder "B2 - Essay" and sub
// "Sessions" give "Assignments/B2 - Essay/Sessions".
std::string folder_label(const std::string& folder, const char* sub = nullptr) {
    std::string label = std::string(assignments_folder_name) + "/" + folder;
    if (sub) label += std::string("/") + sub;
    return label;
}

// A name that is not valid UTF-8 becomes empty, because it goes on into the summary's JSON, which
// has to be UTF-8.
std::string own_name(const fs::path& folder) {
    std::string name = without_trailing_separator(folder).filename().string();
    return text::is_valid_utf8(name) ? name : std::string();
}

// The entry's version as an unsigned 32-bit decimal, "+" allowed; else 0.
std::uint32_t version_number(const SessionFileEntry& entry) {
    if (!entry.version) return 0;
    return u32_from_digits(*entry.version).value_or(0);
}

// A file of the folder whose kind is already known, so it is not read again.
struct KnownFile {
    fs::path path;
    bool session = false;
};

// Appends an entry for each file that has one of the two extensions and is classified as a
// session. Entries already in `into` stay, so several folders can be gathered into one list.
void add_session_files(const fs::path& folder, const std::string& label, std::vector<SessionFileEntry>& into,
                       const std::optional<KnownFile>& known = std::nullopt) {
    for (const auto& file : list_files(folder)) {
        std::string extension = lower_extension(file);
        if (extension != "scoreharbour" && extension != "json") continue;
        std::optional<ProjectJsonLook> look;
        // The paths are compared as spelled, not as files on disk. A different spelling of the
        // same file would only cause it to be classified again.
        if (known && file == known->path) {
            if (!known->session) continue;
        } else {
            // A JSON file's contents are read once, for its kind and its entry.
            auto classified = classify_and_peek(file, label);
            if (classified.kind != ProjectFileKind::Session) continue;
            look = std::move(classified.look);
        }
        // Still empty for the known file, and where classification brought no look along; the
        // contents are read here in those cases.
        if (!look) look = look_at_project_json(file);
        into.push_back(session_file_summary(make_file_entry(file, label, look->modified), file, look->contents));
    }
}

// The file's object, or an empty one when it is missing, unreadable or not an
// object. A file that is there but cannot be built on (damaged, not an object,
// too large to be read) is kept in ".history" first, so that replacing it
// loses nothing; when it cannot even be kept, it is not replaced.
Result<nlohmann::json> current_object(const fs::path& file) {
    auto value = read_json_file(file);
    if (value.ok() && value->is_object()) return std::move(value).value();
    std::error_code error;
    // An empty file has nothing to lose and needs no copy. The second look at the error matters:
    // on failure file_size returns the largest unsigned value, which would pass as greater than 0.
    bool holds_something = fs::is_regular_file(fs::symlink_status(file, error)) && !error &&
                           fs::file_size(file, error) > 0 && !error;
    if (holds_something) {
        if (auto kept = keep_in_history(file, std::nullopt, TransferMode::Copy); !kept) return kept.failure();
    }
    return nlohmann::json::object();
}

// Only A to Z are folded, so "b2 - essay" and "B2 - Essay" match, while names that differ in the
// case of an accented letter do not.
bool differ_only_in_ascii_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && text::ascii_lower(a) == text::ascii_lower(b);
}

// Asks the file system whether both paths lead to one entry. An error counts as "not the same",
// which makes the rename below hold back.
bool same_entry(const fs::path& a, const fs::path& b) {
    std::error_code error;
    bool same = fs::equivalent(a, b, error);
    return !error && same;
}

}  // namespace

// "Assignments/B2/" has an empty last part, and its parent path is "Assignments/B2". A bare root
// has no relative part and is returned unchanged, since nothing would be left to name it.
fs::path without_trailing_separator(const fs::path& path) {
    if (path.has_filename() || !path.has_relative_path()) return path;
    return path.parent_path();
}

// The ordered JSON type keeps the keys in the order they are set here.
nlohmann::ordered_json assignment_summary_json(const AssignmentSummary& summary) {
    using Ordered = nlohmann::ordered_json;
    Ordered json = Ordered::object();
    json["path"] = summary.path;
    // A default-made value is null, so the key is present even when there are no details; the
    // rubric below is handled alike.
    json["details"] = summary.details ? Ordered(*summary.details) : Ordered();
    json["folder"] = summary.folder;
    Ordered info = assignment_info_json(summary.info);
    // The info's keys are laid directly into the summary object, not nested under a key of their
    // own.
    for (auto& [key, value] : info.items()) json[key] = std::move(value);
    json["rubric"] = summary.rubric ? Ordered(*summary.rubric) : Ordered();
    json["sessions"] = Ordered::array();
    for (const auto& session : summary.sessions) json["sessions"].push_back(session_entry_json(session));
    json["exports"] = Ordered::array();
    for (const auto& file : summary.exports) json["exports"].push_back(file_entry_json(file));
    json["modified"] = summary.modified;
    json["detailsSaved"] = summary.details_saved;
    return json;
}

std::optional<std::string> assignment_folder_name(const AssignmentInfo& info) {
    return visible_file_name(assignment_folder_text(info));
}

// Checks from the project down to the folder, so that the message names the first thing that does
// not hold. The path is returned just as given, possibly with a trailing separator, which callers
// must allow for.
Result<fs::path> find_assignment_folder(const fs::path& project, const fs::path& assignment) {
    if (auto checked = require_project_folder(project); !checked.ok()) return checked.failure();
    if (holds_control_character(assignment.native())) return fail(control_character_message(assignment.native()));
    std::error_code error;
    if (!fs::is_directory(project / assignments_folder_name, error)) return fail("This project has no assignments yet.");
    if (!fs::exists(assignment, error)) return fail(path_text(assignment) + " was not found.");
    // As written, directly in the project's own Assignments folder, and no
    // link itself: the folder a link leads to is no assignment of the project.
    const fs::path written = without_trailing_separator(assignment.lexically_normal());
    // Both sides are normalised as text in the same way before they are compared.
    // "P/Assignments/x/../B2/" becomes "P/Assignments/B2", whose parent equals the normalised
    // "P/Assignments"; a deeper folder such as "P/Assignments/B2/Sessions" has another parent and
    // is refused.
    const fs::path assignments = without_trailing_separator((project / assignments_folder_name).lexically_normal());
    if (lies_below_project(project, written) && written.parent_path() == assignments &&
        fs::is_directory(fs::symlink_status(assignment, error))) {
        // Looked at again where a change would be made: the project checked,
        // whatever its path leads to now. A link on the way is the change's to name.
        auto met = entry_type_for_change(written);
        // Only a refusal because of a link is let through here; other failures are returned as
        // they are.
        if (!met && !is_link_refusal(met.failure())) return met.failure();
        if (met && !(*met && S_ISDIR(**met))) return fail(path_text(assignment) + " was not found.");
        return assignment;
    }
    return fail(path_text(assignment) + " is not an assignment of this project.");
}

std::vector<fs::path> list_assignment_folders(const fs::path& project) {
    std::vector<fs::path> folders;
    fs::path assignments = project / assignments_folder_name;
    std::error_code error;
    // The error-code forms keep this from throwing. A folder that cannot be opened gives an empty
    // list, and an error while stepping on ends the list with what was found so far.
    fs::directory_iterator entries(assignments, error);
    if (error) return folders;
    for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::string name = it->path().filename().string();
        if (!is_listed_entry_name(name)) continue;
        std::error_code status_error;
        // is_directory follows links, so a link to a folder would pass it; the link itself has to
        // be asked about separately.
        if (!it->is_directory(status_error) || it->is_symlink(status_error)) continue;
        folders.push_back(assignments / name);
    }
    // Directory iteration has no defined order. Sorting by bytes makes the result repeatable, and
    // with it the first match create_assignment_folder settles on. It is not a numeric order:
    // "B10" comes before "B2".
    std::sort(folders.begin(), folders.end(),
              [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
    return folders;
}

Status write_assignment_file(const fs::path& folder, const AssignmentInfo& info, const nlohmann::json* details) {
    fs::path file = folder / assignment_file_name;
    // Starting from the current object keeps keys that neither the details nor the info know.
    auto current = current_object(file);
    if (!current) return current.failure();
    nlohmann::json object = std::move(current).value();
    if (details && details->is_object()) {
        for (const auto& [key, value] : details->items()) object[key] = value;
    }
    // Set after the details so that the info wins where both carry a key such as "name".
    put_assignment_info(object, info);
    object["app"] = "ScoreHarbour";
    // The limit applies to the finished text in bytes, so the text is composed first. A text of
    // exactly the limit is still written; a larger one leaves the present file in place.
    std::string text = compose_json(object);
    // A larger file is never read back: the assignment would show without its details.
    if (text.size() > max_inspected_file_size)
        return fail("Could not save " + path_text(file) + ": it would be larger than " +
                    std::to_string(max_inspected_file_size / (1024 * 1024)) +
                    " MiB, too large to be read back (pictures in the description take the most room)");
    return write_atomically(file, text);
}

// Has no failure result: what is missing or unreadable leaves its field empty or 0. The info comes
// from the first source that serves, in this order: the info keys of assignment.json, its details,
// the folder's name parsed as a code, the folder's name as it stands.
AssignmentSummary read_assignment_summary(const fs::path& folder) {
    AssignmentSummary summary;
    summary.folder = own_name(folder);
    summary.path = path_text(folder);

    fs::path file = folder / assignment_file_name;
    auto value = read_json_file(file);
    if (value.ok() && holds_details(*value)) summary.details = *value;
    // The value read decides the file's kind as its classification would:
    // by contents only up to the size limit; unreadable contents say nothing.
    struct stat status {};
    bool seen = ::stat(file.c_str(), &status) == 0;
    // Handing this result on spares a second read of assignment.json when the folder's own files
    // are gone through. If stat failed, the size is unknown and the file does not count as a
    // session.
    KnownFile known{file, value.ok() && seen && static_cast<std::uintmax_t>(status.st_size) <= max_inspected_file_size &&
                              kind_by_contents(*value) == ProjectFileKind::Session};

    std::optional<AssignmentInfo> from_file = value.ok() ? read_assignment_info(*value) : std::nullopt;
    // The sources are not merged here. Info with neither a letter nor a name does not identify an
    // assignment, so it is passed over together with its category and order.
    if (from_file && (!from_file->letter.empty() || !from_file->name.empty())) {
        summary.info = *from_file;
    } else if (summary.details) {
        summary.info = info_from_details(*summary.details);
    } else if (auto code = parse_assignment_code(summary.folder)) {
        summary.info.letter = code->letter;
        summary.info.number = code->number;
        summary.info.name = code->name;
    } else {
        summary.info.name = summary.folder;
    }
    // Details fill gaps only: a description or name already found stays, and a name of nothing but
    // white space counts as a gap.
    if (summary.details) {
        if (summary.info.description.empty()) summary.info.description = info_from_details(*summary.details).description;
        if (text::trim(summary.info.name).empty())
            summary.info.name = pick_assignment_title(*summary.details, std::nullopt).name;
    }

    // Sessions are gathered from the subfolder first, then from the assignment folder itself. The
    // sort below is stable, so this order decides between entries equal in version and time.
    add_session_files(folder / sessions_folder_name, folder_label(summary.folder, sessions_folder_name),
                      summary.sessions);
    add_session_files(folder, folder_label(summary.folder), summary.sessions, known);
    // Highest version first, then the latest modified. Versions are compared as numbers, so "10"
    // comes before "9"; an entry without a readable version counts as 0 and follows those with a
    // version of 1 or more.
    std::stable_sort(summary.sessions.begin(), summary.sessions.end(),
                     [](const SessionFileEntry& a, const SessionFileEntry& b) {
                         auto va = version_number(a), vb = version_number(b);
                         if (va != vb) return va > vb;
                         return a.file.modified > b.file.modified;
                     });

    std::string exports_label = folder_label(summary.folder, exports_folder_name);
    for (const auto& export_file : list_files(folder / exports_folder_name))
        summary.exports.push_back(make_file_entry(export_file, exports_label));
    std::stable_sort(summary.exports.begin(), summary.exports.end(),
                     [](const ProjectFileEntry& a, const ProjectFileEntry& b) { return a.modified > b.modified; });

    std::error_code error;
    if (fs::is_regular_file(folder / assignment_rubric_name, error))
        summary.rubric = path_text(folder / assignment_rubric_name);
    // The latest time among sessions and exports, or 0 when there are none. The details file and
    // the rubric do not count; the former has its own time in details_saved.
    for (const auto& session : summary.sessions) summary.modified = std::max(summary.modified, session.file.modified);
    for (const auto& export_file : summary.exports) summary.modified = std::max(summary.modified, export_file.modified);
    if (summary.details && seen) summary.details_saved = modified_milliseconds(status.st_mtim);
    return summary;
}

// Gives back the existing folder when the assignment is already there, so calling it again with
// the same info makes no second one. Missing subfolders and a missing assignment.json are filled
// in either way.
Result<fs::path> create_assignment_folder(const fs::path& project, const AssignmentInfo& info) {
    auto name = assignment_folder_name(info);
    if (!name) return fail("The assignment needs a name.");
    fs::path assignments = project / assignments_folder_name;
    fs::path folder = assignments / *name;

    // A folder of exactly the wanted name is taken at once. Otherwise the assignment may live
    // under another name: info for B2 "Essay" finds "B2 - Draft" through its code.
    if (!is_real_folder(folder)) {
        auto code = assignment_code(info);
        std::string wanted_name = text::to_lower(text::trim(info.name));
        for (const auto& candidate : list_assignment_folders(project)) {
            AssignmentInfo other = read_assignment_summary(candidate).info;
            // With a code only the codes are compared, whatever the titles say. Without one the
            // trimmed names are compared regardless of case, and an empty name matches nothing.
            bool same = code ? assignment_code(other) == code
                             : !wanted_name.empty() && text::to_lower(text::trim(other.name)) == wanted_name;
            if (!same) continue;
            folder = candidate;
            break;
        }
    }

    // The assignment folder is not made separately; it comes into being as the parent of these
    // two.
    for (const char* sub : {sessions_folder_name, exports_folder_name}) {
        if (auto made = create_folders_durably(folder / sub); !made)
            return made.failure().after("Could not create " + path_text(folder / sub) + ": ");
    }
    std::error_code error;
    // An assignment.json that is already there is left alone, so reusing a folder does not
    // overwrite its info with the info given.
    if (!fs::is_regular_file(folder / assignment_file_name, error)) {
        if (auto written = write_assignment_file(folder, info); !written.ok()) return written.failure();
    }
    return folder;
}

Result<std::optional<fs::path>> rename_assignment_folder(const fs::path& given) {
    using Renamed = std::optional<fs::path>;
    // Needed for the parent below: the parent path of "Assignments/B2/" is the folder itself,
    // which would put the target inside it.
    const fs::path folder = without_trailing_separator(given);
    AssignmentInfo info = read_assignment_summary(folder).info;
    // A code alone is not enough for a rename, although assignment_folder_name could make a name
    // from it.
    if (text::trim(info.name).empty()) return Renamed{};
    auto new_name = assignment_folder_name(info);
    if (!new_name) return Renamed{};
    std::string current = own_name(folder);
    if (current == *new_name) return Renamed{};

    const fs::path target = folder.parent_path() / *new_name;
    const std::string could_not_rename = "Could not rename " + path_text(given) + ": ";

    // On a file system that ignores case, changing "essay" to "Essay" finds the target present
    // because it is the folder itself. Where case counts and the target is free, the plain rename
    // further down does the work.
    if (differ_only_in_ascii_case(current, *new_name) && entry_exists(target)) {
        // Another entry with the new name, or the same one on a file system that ignores case.
        if (!same_entry(folder, target)) return Renamed{};
        // The target name counts as taken by the folder itself, so a rename that never replaces
        // needs a step in between: "essay", "Essay.renaming", "Essay".
        fs::path interim = folder.parent_path() / (*new_name + ".renaming");
        if (auto renamed = rename_without_replacing(folder, interim); !renamed)
            return renamed.failure().after(could_not_rename);
        if (auto renamed = rename_without_replacing(interim, target); !renamed) {
            // Put the folder back under its old name rather than leave the interim name.
            if (auto back = rename_without_replacing(interim, folder); !back) {
                // Both the rename and the way back failed, so the message tells under which name
                // the folder can now be found.
                return fail(could_not_rename + renamed.error() + " (it is now named " + path_text(interim.filename()) +
                                ")",
                            renamed.failure().cause);
            }
            return renamed.failure().after(could_not_rename);
        }
        return Renamed{target};
    }

    // A name in use is no error: the folder keeps its old name and the caller gets an empty
    // result.
    if (entry_exists(target)) return Renamed{};
    if (auto renamed = rename_without_replacing(folder, target); !renamed) {
        if (renamed.failure().is(std::errc::file_exists)) return Renamed{};  // taken meanwhile
        return renamed.failure().after("Could not rename " + path_text(given) + " to " + *new_name +
                                       " (is a file in it open?): ");
    }
    return Renamed{target};
}

// Order 0 means "not set" and sorts last: orders 0, 2, 1 come out as 1, 2, 0. Equal orders fall
// back to letter, number and folder name in turn.
bool compare_assignment_summaries(const AssignmentSummary& a, const AssignmentSummary& b) {
    std::uint32_t oa = a.info.order, ob = b.info.order;
    if ((oa != 0) != (ob != 0)) return oa != 0;
    if (oa != ob) return oa < ob;
    if (a.info.letter != b.info.letter) return a.info.letter < b.info.letter;
    // Compared as numbers, so B2 comes before B10.
    if (a.info.number != b.info.number) return a.info.number < b.info.number;
    return text::to_lower(a.folder) < text::to_lower(b.folder);
}

}  // namespace scoreharbour
