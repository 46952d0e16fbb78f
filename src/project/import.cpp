/*
 * Sorts files into the folders of a course project and notes the outcome of each in an
 * ImportReport. import_file_into_project classifies a file, then either passes its details to
 * take_in_assignment_file, which writes them into an assignment folder, or picks a destination
 * folder and lets place_file copy or move the file there. A session first goes through
 * session_destination, which finds its assignment from the contents or the file name and creates
 * the folder. Failures become lines of the report, so one bad file does not stop the ones after
 * it. The destination is checked for links and created before anything in it is compared.
 */
#include "project/import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "assignments/assignment_code.h"
#include "assignments/assignment_details.h"
#include "assignments/assignment_folders.h"
#include "assignments/text_rules.h"
#include "assignments/whole_numbers.h"
#include "project/file_kinds.h"
#include "project/project_basics.h"
#include "project/quillmap.h"
#include "storage/file_utils.h"
#include "storage/json_text.h"
#include "storage/project_links.h"

namespace scoreharbour {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Lower case and without dots, because is_export_extension compares them exactly with what
// lower_extension returns.
constexpr std::array<std::string_view, 7> export_extensions = {"pdf", "htm", "html", "csv", "zip", "xlsx", "docx"};

// stat follows links, so a link to a regular file also gets a size here. Callers that must not
// accept a link ask is_link as well.
std::optional<std::uintmax_t> regular_file_size(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return static_cast<std::uintmax_t>(status.st_size);
}

// Compares spelling only and does not touch the disk: "a/./b" equals "a/b", but a relative and an
// absolute path to one file count as different.
bool same_path(const fs::path& a, const fs::path& b) { return a.lexically_normal() == b.lexically_normal(); }

std::string display_name(const fs::path& path) {
    std::string name = path.filename().string();
    return text::is_valid_utf8(name) ? name : path_text(path.filename());
}

// The pointer leads into `object` and holds only while that value lives unchanged. Anything but an
// object gives null, so callers need not check the type before they look up a key.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool nonblank_string(const Json* value) {
    return value && value->is_string() && !text::trim(value->get<std::string>()).empty();
}

// --- which assignment a session belongs to ---------------------------------

std::optional<std::uint32_t> session_assignment_number(const Json& value) {
    // Accepts 3 as well as "3". The string goes on untrimmed, unlike the texts that session_text
    // reads.
    if (value.is_number()) return whole_u32(value);
    if (!value.is_string()) return std::nullopt;
    return u32_from_digits(value.get_ref<const std::string&>());
}

// A blank string counts as missing, which lets the caller fall back to the next place to look.
std::optional<std::string> session_text(const Json* value) {
    if (!value || !value->is_string()) return std::nullopt;
    std::string trimmed = text::trim(value->get<std::string>());
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// Each member at the top level first, then inside `sessionMetadata`.
std::optional<AssignmentInfo> assignment_from_session(const Json& session) {
    const Json* metadata = member(session, "sessionMetadata");
    // The fallback depends on what could be read, not on whether the key exists: a blank
    // "sessionName" at the top level does not hide a good one in the metadata. Each key is looked
    // up by itself, so the letter may come from one level and the number from the other.
    auto look_up = [&](const char* key, auto read) {
        const Json* top = member(session, key);
        auto found = top ? read(*top) : decltype(read(*top)){};
        if (!found && metadata) {
            if (const Json* inner = member(*metadata, key)) found = read(*inner);
        }
        return found;
    };
    auto number = look_up("assignmentNumber", [](const Json& v) { return session_assignment_number(v); });
    auto letter = look_up("assignmentLetter", [](const Json& v) { return session_text(&v); });
    auto name = look_up("sessionName", [](const Json& v) { return session_text(&v); });
    // All three are required. With one missing the whole answer is dropped, and
    // session_destination turns to the file name instead of mixing both sources.
    if (!number || !letter || !name) return std::nullopt;
    AssignmentInfo info;
    info.letter = *letter;
    info.number = *number;
    info.name = *name;
    return info;
}

std::optional<AssignmentInfo> assignment_from_file_name(const fs::path& file) {
    std::string stem = file.stem().string();
    if (!text::is_valid_utf8(stem)) return std::nullopt;
    auto code = parse_assignment_code(stem);
    if (!code) return std::nullopt;
    AssignmentInfo info;
    info.letter = code->letter;
    info.number = code->number;
    info.name = code->name;
    return info;
}

// A session's details and rubric come along when the assignment lacks them.
// Both writes are a courtesy: their failures are not reported.
void take_session_extras(const fs::path& folder, const Json& session) {
    // Read before anything is written, so that details already in the folder are seen and left
    // alone.
    AssignmentSummary summary = read_assignment_summary(folder);
    if (!summary.details) {
        if (auto details = extract_assignment_details(session))
            (void)write_assignment_file(folder, summary.info, &*details);
    }
    // A rubric without a filled criteria list is not worth a file. When there is one, the whole
    // rubric object is written, not just its criteria.
    const Json* rubric = member(session, "rubric");
    const Json* criteria = rubric ? member(*rubric, "criteria") : nullptr;
    if (criteria && criteria->is_array() && !criteria->empty())
        (void)write_atomically_if_free(folder / assignment_rubric_name, compose_json(*rubric));
}

// Creates the assignment folder as a side effect, so the folder can exist even if placing the
// session fails later. A session that cannot be read may still be placed by its file name, but
// then brings no details or rubric along.
Result<fs::path> session_destination(const fs::path& project, const fs::path& file) {
    std::optional<Json> session = read_session_snapshot(file);
    std::optional<AssignmentInfo> info;
    if (session) info = assignment_from_session(*session);
    if (!info) info = assignment_from_file_name(file);
    if (!info)
        return fail(path_text(file) +
                    ": is a grading session, but its assignment could not be told from its contents or name");
    auto folder = create_assignment_folder(project, *info);
    if (!folder) return fail(path_text(file) + ": " + folder.error());
    if (session) take_session_extras(*folder, *session);
    return *folder / sessions_folder_name;
}

// --- placing a file ---------------------------------------------------------

// The folder's visible regular files other than `source`; links are left
// out, so that a link never stands in for a copy that is in place.
std::vector<fs::path> candidate_files(const fs::path& folder, const fs::path& source) {
    std::vector<fs::path> files;
    for (const auto& file : list_files(folder))
        if (!same_path(file, source) && !is_link(file)) files.push_back(file);
    return files;
}

// A session is compared only with the file of the same name at its destination; the same bytes
// under another name do not count as a copy. Other kinds are compared with every candidate in the
// folder, so "marks (1).csv" is recognised when an identical "marks.csv" is there.
std::optional<fs::path> identical_copy(const fs::path& source, const fs::path& destination, bool session) {
    if (session) {
        // The separate link test is needed because the size test follows links: without it, a move
        // could give up the real file for a mere link to it.
        if (regular_file_size(destination) && !is_link(destination) && same_file_contents(source, destination))
            return destination;
        return std::nullopt;
    }
    auto size = regular_file_size(source);
    if (!size) return std::nullopt;
    for (const auto& file : candidate_files(destination.parent_path(), source)) {
        // Sizes are compared first, so only files of equal length have to be read. `size` is known
        // to be set here, so a candidate without a size cannot match.
        if (regular_file_size(file) == size && same_file_contents(source, file)) return file;
    }
    return std::nullopt;
}

std::optional<fs::path> rubric_of_same_title(const fs::path& source, const fs::path& folder) {
    std::string key = rubric_title_key(source);
    // Without this, every rubric that has no title would count as a version of every other one.
    if (key.empty()) return std::nullopt;
    for (const auto& file : candidate_files(folder, source)) {
        if (lower_extension(file) == "json" && rubric_title_key(file) == key) return file;
    }
    return std::nullopt;
}

void place_file(const fs::path& source, fs::path destination, ProjectFileKind kind, TransferMode mode,
                ImportReport& report) {
    const std::string name = path_text(source);
    // Has to come before the search for a copy: a session already in its place would otherwise be
    // compared with itself, and a move could then remove the only file.
    if (same_path(destination, source)) {
        report.already.push_back(name);
        return;
    }
    if (identical_copy(source, destination, kind == ProjectFileKind::Session)) {
        // The copy in place makes the source redundant. If the removal fails, the file stays
        // behind and is still reported as already there.
        if (mode == TransferMode::Move) (void)remove_entry(source);
        report.already.push_back(name);
        return;
    }
    // A rubric replaces the one with the same title and takes over its file name. If "essay.json"
    // is titled "Essay" and "essay-v2.json" has the title " essay ", the new file lands as
    // "essay.json". The older file has to go to the history first to free that name; if that
    // fails, nothing is placed.
    if (kind == ProjectFileKind::Rubric) {
        if (auto older = rubric_of_same_title(source, destination.parent_path())) {
            auto kept = keep_in_history(*older, std::nullopt, TransferMode::Move);
            if (!kept) {
                report.errors.push_back(name + ": " + kept.error());
                return;
            }
            destination = *older;
        }
    }

    Failure last;
    // Another program can take the free name between the choice and the write. Only that case,
    // file_exists, is tried again with a newly chosen name; any other failure ends the loop at
    // once. The last failure is the one reported.
    for (int attempt = 0; attempt < placement_attempts; ++attempt) {
        auto free_name = unique_file_name(destination);
        if (!free_name) {
            last = fail(std::string(no_free_name_cause));
            break;
        }
        const fs::path& target = *free_name;
        auto placed =
            mode == TransferMode::Copy ? copy_to_new_file(source, target) : move_without_replacing(source, target);
        if (placed) {
            report.placed.emplace_back(name, path_text(target));
            return;
        }
        last = placed.failure();
        if (!last.is(std::errc::file_exists)) break;
    }
    report.errors.push_back(name + ": " + last.message);
}

void import_assignment_file(const fs::path& project, const fs::path& file, const Json& details, TransferMode mode,
                            ImportReport& report) {
    const std::string name = path_text(file);
    auto taken = take_in_assignment_file(project, details, file);
    if (!taken) {
        report.errors.push_back(name + ": " + taken.error());
        return;
    }
    fs::path folder = taken->folder;
    std::string folder_name = without_trailing_separator(folder).filename().string();
    // A folder whose name is only a code gets a chance at a fuller name now that its details are
    // written.
    if (auto code = parse_assignment_code(folder_name); code && code->name.empty()) {
        auto renamed = rename_assignment_folder(folder);
        // The first test is for a failed rename, the second for one that gave no new path. Either
        // way the import goes on with the old path and reports no error; otherwise `folder` must
        // change, because the steps below use it.
        if (renamed && *renamed) {
            report.merged.emplace_back(path_text(folder), path_text(**renamed));
            folder = **renamed;
        }
    }
    // A moved assignment file is not deleted but goes to the history of its folder. A failure here
    // adds an error, yet the import still counts, as the details are already written.
    if (mode == TransferMode::Move) {
        auto kept = keep_in_history(file, folder, TransferMode::Move);
        if (!kept) report.errors.push_back(kept.error());
    }
    if (taken->changed) {
        report.placed.emplace_back(name, path_text(folder / assignment_file_name));
        return;
    }
    report.already.push_back(name);
}

bool is_export_extension(const std::string& extension) {
    for (auto known : export_extensions)
        if (extension == known) return true;
    return false;
}

// Keys that say nothing about the assignment's description itself.
bool is_bookkeeping_key(const std::string& key) {
    // Differences in these keys alone do not make an incoming file a new version, so they cause
    // neither a rewrite nor a history copy.
    static constexpr std::array<std::string_view, 9> keys = {"app",      "name",     "order",     "letter",     "number",
                                                             "version",  "category", "savedDate", "description"};
    for (auto known : keys)
        if (key == known) return true;
    return false;
}

// A missing member, null and a string of spaces all count as the same blank.
bool is_blank_value(const Json* value) {
    if (!value || value->is_null()) return true;
    return value->is_string() && text::trim(value->get<std::string>()).empty();
}

// Looks only at the keys of `incoming`; both values must be objects. With {"weeks": 2, "topic":
// "Tides"} saved, an incoming {"weeks": 2} does not differ, but the other way round it does,
// because "topic" is then new.
bool details_differ(const Json& saved, const Json& incoming) {
    for (const auto& [key, value] : incoming.items()) {
        if (is_bookkeeping_key(key)) continue;
        const Json* old_value = member(saved, key.c_str());
        if (is_blank_value(old_value) && is_blank_value(&value)) continue;
        if (!old_value || *old_value != value) return true;
    }
    return false;
}

// An unreadable file, a missing name and a name that is not a string all give the empty string,
// which the caller takes as "no name on file".
std::string saved_name(const fs::path& folder) {
    auto value = read_json_file(folder / assignment_file_name);
    if (!value) return {};
    const Json* name = member(*value, "name");
    return name && name->is_string() ? name->get<std::string>() : std::string();
}

CommandOutcome import_into_project_command(HostContext& context, const Arguments& args) {
    fs::path project(args.text("project"));
    if (auto checked = require_project_folder(project); !checked) return checked.failure();
    platform::OpenFilesRequest request;
    request.title = "Import into the project: choose assignment, session, rubric, gradebook or class list files";
    request.filters = {{"ScoreHarbour files", {"scoreharbour", "json", "xlsx", "xls"}}, {"All files", {"*"}}};
    request.multiple = true;
    auto picked = context.dialogs.open_files(request);
    // An empty choice answers null, so the caller can tell it from a report whose lists are empty.
    if (picked.empty()) return answer_null();
    ImportReport report;
    for (const auto& entry : picked) {
        if (!entry.local) continue;  // left out without a word
        // Copy mode leaves the picked originals where they are. All files share one report, in the
        // order they were picked.
        import_file_into_project(project, fs::path(entry.text), TransferMode::Copy, report);
    }
    return answer(import_report_json(report));
}

}  // namespace

// `other` must be a different report, since a vector may not insert a range of its own elements
// into itself.
void ImportReport::append(const ImportReport& other) {
    auto add = [](auto& into, const auto& from) { into.insert(into.end(), from.begin(), from.end()); };
    add(placed, other.placed);
    add(already, other.already);
    add(skipped, other.skipped);
    add(errors, other.errors);
    add(merged, other.merged);
    add(kept, other.kept);
}

OrderedJson import_report_json(const ImportReport& report) {
    auto moves = [](const std::vector<AssignmentMove>& list) {
        OrderedJson array = OrderedJson::array();
        // The array is spelled out because the JSON library can read a braced pair of strings as
        // the key and value of an object.
        for (const auto& [from, to] : list) array.push_back(OrderedJson::array({from, to}));
        return array;
    };
    return OrderedJson{{"placed", moves(report.placed)}, {"already", report.already}, {"skipped", report.skipped},
                {"errors", report.errors},        {"merged", moves(report.merged)}, {"kept", report.kept}};
}

std::string rubric_title_key(const fs::path& file) {
    auto value = read_json_file(file);
    if (!value) return {};
    const Json* rubric = &*value;
    // The rubric may be the file itself or lie under "rubric", as in {"rubric": {"assignmentInfo":
    // {"title": " Essay One "}}}, which gives "essay one". Criteria at the top level settle it in
    // favour of the file itself.
    if (!member(*value, "criteria")) {
        if (const Json* inner = member(*value, "rubric")) rubric = inner;
    }
    const Json* info = member(*rubric, "assignmentInfo");
    const Json* title = info ? member(*info, "title") : nullptr;
    if (!title || !title->is_string()) return {};
    return text::to_lower(text::trim(title->get<std::string>()));
}

// Tests run from the outside in: the extension, then whether the JSON can be read, so the reason
// given is the first one that applies.
std::string explain_unrecognised_file(const fs::path& file) {
    if (lower_extension(file) != "json") return "not a ScoreHarbour file";
    auto value = read_json_file(file);
    if (!value) return value.error();
    return "JSON, but not a session, rubric, gradebook or assignment ScoreHarbour can read";
}

std::optional<Json> extract_assignment_details(const Json& value) {
    // Comes first, so a value with its own title is taken whole, whatever its "kind" says.
    if (nonblank_string(member(value, "assignmentTitle"))) return value;
    const Json* kind = member(value, "kind");
    if (kind && kind->is_string() && kind->get<std::string>() == quillmap_assignment_kind)
        return quillmap_assignment_to_details(value);
    const Json* session = &value;
    // Unwraps an envelope only if "session" and "format" are both present; otherwise the form is
    // looked for in the value itself.
    if (member(value, "session") && member(value, "format")) session = member(value, "session");
    const Json* form = member(*session, "assignmentPromptFormData");
    if (form && nonblank_string(member(*form, "assignmentTitle"))) return *form;
    return std::nullopt;
}

Result<TakenIn> take_in_assignment_file(const fs::path& project, const Json& details, const fs::path& source_file) {
    AssignmentInfo picked = pick_assignment_title(details, source_file);

    Json to_write = details;
    // A title that is blank or only a code is replaced by the picked name, in a copy that leaves
    // the caller's value alone. A title with real words stays as written.
    if (to_write.is_object() && !picked.name.empty()) {
        const Json* title = member(to_write, "assignmentTitle");
        std::string trimmed = title && title->is_string() ? text::trim(title->get<std::string>()) : std::string();
        auto code = parse_assignment_code(trimmed);
        if (trimmed.empty() || (code && code->name.empty())) to_write["assignmentTitle"] = picked.name;
    }

    auto folder = create_assignment_folder(project, picked);
    if (!folder) return folder.failure();

    // Both are read before any write, because the choices below depend on what the folder held
    // until now.
    AssignmentSummary saved = read_assignment_summary(*folder);
    std::string name_on_file = saved_name(*folder);

    // Nothing new in the details. The only thing left to add is a name the file lacks, and since
    // that loses nothing, no history copy is made; otherwise the file is not touched and `changed`
    // stays false.
    if (saved.details && saved.details->is_object() && to_write.is_object() && !details_differ(*saved.details, to_write)) {
        if (!text::trim(name_on_file).empty() || picked.name.empty()) return TakenIn{*folder, false};
        AssignmentInfo named = saved.info;
        named.name = picked.name;
        if (auto written = write_assignment_file(*folder, named); !written) return written.failure();
        return TakenIn{*folder, true};
    }

    // The old file is copied, not moved, so it stays in place until the write below. If the copy
    // fails, the function stops before anything is overwritten.
    if (saved.details) {
        auto kept = keep_in_history(*folder / assignment_file_name, std::nullopt, TransferMode::Copy);
        if (!kept) return kept.failure();
    }
    AssignmentInfo merged = saved.info;
    // A picked number of 0 stands for no number found and must not wipe out the saved letter and
    // number. The name follows the same idea: an empty one leaves the saved name.
    if (picked.number != 0) {
        merged.letter = picked.letter;
        merged.number = picked.number;
    }
    if (!picked.name.empty()) merged.name = picked.name;
    // A description saved along with details outranks the incoming one; the picked one is used
    // only when there was none or no details had been saved.
    if (saved.info.description.empty() || !saved.details) merged.description = picked.description;
    if (auto written = write_assignment_file(*folder, merged, &to_write); !written) return written.failure();
    return TakenIn{*folder, true};
}

void import_file_into_project(const fs::path& project, const fs::path& file, TransferMode mode, ImportReport& report) {
    const std::string name = path_text(file);
    // No folder label is passed, so where the file happens to lie has no say in its kind.
    ProjectFileKind kind = classify_project_file(file, "");

    if (kind == ProjectFileKind::Assignment) {
        auto value = read_json_file(file);
        std::optional<Json> details = value ? extract_assignment_details(*value) : std::nullopt;
        if (!details) {
            report.skipped.push_back(name + ": " + explain_unrecognised_file(file));
            return;
        }
        import_assignment_file(project, file, *details, mode, report);
        return;
    }
    // A path that ends in a separator has no file name, and joined to the destination it would
    // name the folder itself. Assignments are handled above because their target name is fixed.
    if (!file.has_filename()) {
        report.errors.push_back(name + ": No file name");
        return;
    }

    fs::path folder;
    switch (kind) {
    case ProjectFileKind::Rubric: folder = project / "Rubrics"; break;
    case ProjectFileKind::ClassList: folder = project / "Class Lists"; break;
    case ProjectFileKind::Gradebook: folder = project / "Gradebooks"; break;
    case ProjectFileKind::Session: {
        auto sessions = session_destination(project, file);
        if (!sessions) {
            report.errors.push_back(sessions.error());
            return;
        }
        folder = *sessions;
        break;
    }
    default:
        // Only a copy puts such files into Exports. In a move they are reported as skipped and
        // stay where they are.
        if (mode == TransferMode::Copy && is_export_extension(lower_extension(file))) {
            folder = project / "Exports";
            break;
        }
        report.skipped.push_back(display_name(file) + ": " + explain_unrecognised_file(file));
        return;
    }

    // Checked before anything is compared: a copy behind a link is not the
    // project's own, so the file is neither placed there nor let go.
    if (auto linked = refuse_link_inside_project(folder); !linked) {
        report.errors.push_back(name + ": " + linked.error());
        return;
    }
    if (auto made = create_folders_durably(folder); !made) {
        report.errors.push_back(name + ": Could not create " + path_text(folder) + ": " + made.error());
        return;
    }
    place_file(file, folder / file.filename(), kind, mode, report);
}

void add_import_commands(CommandTable& table) {
    // The argument name given here has to match the one that import_into_project_command asks for.
    table.push_back({"import_into_project", declare::Async, declare::JsonBody, {{"project", arg::text}},
                     import_into_project_command});
}

}  // namespace scoreharbour
