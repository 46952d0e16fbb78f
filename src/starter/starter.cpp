/*
 * Fills a project with files from elsewhere, either picked in a dialog or copied from another
 * project. Copying between projects runs in a fixed order: chosen assignments first, then single
 * files, then the categories of the source marker. Problems with one item are noted in an import
 * report and the next item is tried, while problems with the project itself end the command with a
 * failure. The source is only read. The command handlers at the end are thin: they unpack
 * arguments, call the functions above or the project scan, and answer with JSON or with null when
 * a dialog was cancelled.
 */
#include "starter/starter.h"

#include <algorithm>
#include <system_error>

#include "assignments/assignment_folders.h"
#include "project/adoption.h"
#include "project/project_basics.h"
#include "project/project_scan.h"
#include "storage/file_utils.h"
#include "storage/json_text.h"
#include "storage/project_links.h"

namespace scoreharbour {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char* same_project_message = "That is this project. Choose another project's folder to copy from.";

struct StarterKind {
    std::string_view kind;
    std::string_view title;
    std::vector<std::string> extensions;
};

// The kind strings are what the interface sends as "kind", so the two sides must agree on the
// spelling. The extensions only set the dialog's first filter; a second one lets the user pick any
// file.
const std::vector<StarterKind>& starter_kinds() {
    static const std::vector<StarterKind> kinds = {
        {"assignments", "Add assignments: choose Assignment Details or Quillmap files", {"json"}},
        {"rubrics", "Add rubrics: choose rubric files", {"json"}},
        {"classLists", "Add a class list: choose the Excel class list", {"xlsx", "xls"}},
        {"gradebooks", "Add a gradebook: choose a gradebook file", {"json"}},
    };
    return kinds;
}

// Resolving needs the path to exist, so a missing or unreachable path gives nothing, and callers
// have to decide what that means for them.
std::optional<fs::path> canonical_of(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    if (error) return std::nullopt;
    return canonical;
}

// Links are followed, and an error counts as no.
bool is_regular(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// An assignment folder of the source, resolved: it must really lie directly
// in the source's Assignments folder, so ".", ".." and links that lead
// elsewhere are refused. Answers the folder's own name.
std::optional<fs::path> source_assignment_name(const fs::path& assignment, const fs::path& source) {
    auto resolved = canonical_of(assignment);
    auto assignments = canonical_of(source / assignments_folder_name);
    std::error_code error;
    if (!resolved || !assignments || !fs::is_directory(*resolved, error)) return std::nullopt;
    // Both sides are resolved, so a source that is itself reached through a link still matches,
    // while a folder nested one level deeper does not.
    if (resolved->parent_path() != *assignments) return std::nullopt;
    return resolved->filename();
}

// The starter copy of one of the two files: written whole through the
// atomic writer; a rubric that differs is first kept in the destination's
// ".history", an identical one is left alone.
Status copy_assignment_file(const fs::path& from, const fs::path& destination, const char* name, ImportReport& report) {
    fs::path to = destination / name;
    const std::string could_not_copy = "Could not copy " + path_text(from) + ": ";
    // The source is read in full before the destination is touched, so an unreadable source leaves
    // an existing rubric and the history as they were.
    auto content = read_regular_file(from);
    if (!content) return content.failure().after(could_not_copy);
    // The assignment file needs no such step, because `copy_assignment` turns back when the
    // destination already has a regular one. A rubric may lie there without it.
    if (std::string_view(name) == assignment_rubric_name && entry_exists(to)) {
        if (same_file_contents(from, to)) return done();
        auto kept = keep_in_history(to, std::nullopt, TransferMode::Copy);
        if (!kept) return kept.failure().after(could_not_copy);
        report.kept.push_back(path_text(*kept));
    }
    if (auto written = write_atomically(to, *content); !written) return written.failure().after(could_not_copy);
    return done();
}

// Copies one assignment folder and records the outcome in the report under the path as given, so
// the caller can match it to its request. Each early return adds one entry, either an error or a
// note that the assignment is already there.
void copy_assignment(const fs::path& project, const fs::path& source, const std::string& given, ImportReport& report) {
    fs::path assignment(given);
    auto name = source_assignment_name(assignment, source);
    if (!name) {
        report.errors.push_back(given + ": not an assignment of " + path_text(source));
        return;
    }
    if (name->empty()) {
        report.errors.push_back(given + ": The assignment folder has no name.");
        return;
    }
    fs::path assignments = project / assignments_folder_name;
    fs::path destination = assignments / *name;
    // The assignment file is what marks a folder as taken. With it in place nothing is copied, not
    // even a missing rubric; a folder without it is filled up.
    if (is_regular(destination / assignment_file_name)) {
        report.already.push_back(given);
        return;
    }
    // The destination is always a folder of this project's own.
    if (auto linked = refuse_link_inside_project(destination); !linked) {
        report.errors.push_back(given + ": Could not create " + path_text(destination) + ": " + linked.error());
        return;
    }
    // The sub-folders are created empty; sessions and exports of the source are not copied. Making
    // them also creates the destination folder that the file copies need.
    for (const char* sub : {sessions_folder_name, exports_folder_name}) {
        if (auto made = create_folders_durably(destination / sub); !made) {
            report.errors.push_back(given + ": Could not create " + path_text(destination / sub) + ": " + made.error());
            return;
        }
    }
    // Copies from the resolved folder, the form in which its place in the source was confirmed.
    fs::path from = canonical_of(assignment).value_or(assignment);
    for (const char* file : {assignment_file_name, assignment_rubric_name}) {
        // Either file may be missing from the source without this being an error.
        if (!is_regular(from / file)) continue;
        if (auto copied = copy_assignment_file(from / file, destination, file, report); !copied) {
            report.errors.push_back(given + ": " + copied.error());
            return;
        }
    }
    report.placed.emplace_back(given, path_text(destination));
}

// Null, numbers and strings are not collections, so they count as content even when they look
// blank.
bool is_empty_collection(const Json& value) { return (value.is_array() || value.is_object()) && value.empty(); }

// Takes over categories the project has no content for. A source marker that is missing,
// unreadable or without categories means there is nothing to do, but the project's own marker must
// be readable, because it is about to be rewritten.
Status merge_categories(const fs::path& project, const fs::path& source) {
    auto source_marker = read_json_file(source / project_marker_name);
    if (!source_marker || !source_marker->is_object()) return done();
    auto from = source_marker->find("categories");
    if (from == source_marker->end() || !from->is_object()) return done();

    fs::path marker_file = project / project_marker_name;
    auto marker = read_json_file(marker_file);
    if (!marker) return fail(path_text(marker_file) + " " + marker.error());
    if (!marker->is_object()) return fail(path_text(marker_file) + " is not a JSON object.");
    if (!marker->contains("categories")) (*marker)["categories"] = Json::object();
    Json& into = (*marker)["categories"];
    // Categories of an unexpected type are left as they are, and the merge ends without an error.
    if (!into.is_object()) return done();

    bool changed = false;
    for (const auto& [key, value] : from->items()) {
        auto found = into.find(key);
        // Content in the project wins. If it has "a" empty and "b" with one entry, and the source
        // fills both, "a" is taken from the source and "b" stays; the two versions of "b" are not
        // mixed.
        if (found != into.end() && !is_empty_collection(*found)) continue;
        into[key] = value;
        changed = true;
    }
    // Without a change the marker is not rewritten, so an empty "categories" added above in memory
    // is not saved on its own.
    if (!changed) return done();
    return write_atomically(marker_file, compose_json(*marker));
}

// Shared by the two commands that show a source, so a picked folder and a named one get the same
// form of answer.
CommandOutcome scan_answer(const fs::path& folder) {
    auto scan = scan_project(folder);
    if (!scan) return scan.failure();
    return answer(project_scan_json(*scan));
}

CommandOutcome add_starter_files_command(HostContext& context, const Arguments& args) {
    fs::path project(args.text("project"));
    // Checked before the dialog opens, so the user is not asked to choose files for a folder that
    // cannot take them.
    if (auto checked = require_project_folder(project); !checked) return checked.failure();
    std::string kind = args.text("kind");
    const StarterKind* chosen = nullptr;
    for (const auto& candidate : starter_kinds())
        if (candidate.kind == kind) chosen = &candidate;
    if (!chosen) return fail("Unknown kind of file: " + kind);

    platform::OpenFilesRequest request;
    request.title = std::string(chosen->title);
    request.filters = {{"Files", chosen->extensions}, {"All files", {"*"}}};
    request.multiple = true;
    auto picked = context.dialogs.open_files(request);
    if (picked.empty()) return answer_null();

    ImportReport report;
    for (const auto& entry : picked) {
        if (!entry.local) continue;  // dropped without a word
        import_file_into_project(project, fs::path(entry.text), TransferMode::Copy, report);
    }
    // Runs once after the imports, so loose assignment files among the new arrivals are dealt with
    // in the same command.
    if (auto adopted = adopt_loose_assignment_files(project); !adopted) return adopted.failure();
    return answer(import_report_json(report));
}

CommandOutcome pick_starter_source_command(HostContext& context, const Arguments& args) {
    fs::path project(args.text("project"));
    auto picked = context.dialogs.pick_folder({"Copy from another project: choose its project folder", std::nullopt});
    if (!picked) return answer_null();
    if (!picked->local) return fail("Unsupported location: " + picked->text);
    fs::path chosen(picked->text);
    // Compared before the scan, so the project's own folder is refused however it was reached, for
    // example through a link.
    if (is_same_folder(project, chosen)) return fail(same_project_message);
    return scan_answer(chosen);
}

CommandOutcome scan_starter_source_command(HostContext&, const Arguments& args) {
    fs::path project(args.text("project"));
    fs::path source(args.text("source"));
    if (is_same_folder(project, source)) return fail(same_project_message);
    return scan_answer(source);
}

CommandOutcome copy_starter_files_command(HostContext&, const Arguments& args) {
    // The project check is left to `copy_starter_files`, so callers that do not come through this
    // command get it too.
    auto report = copy_starter_files(fs::path(args.text("project")), fs::path(args.text("source")),
                                     args.text_list("assignments"), args.text_list("files"));
    if (!report) return report.failure();
    return answer(import_report_json(*report));
}

}  // namespace

// Resolved paths are compared when both exist. If either cannot be resolved, the paths are
// compared as written, so two spellings of one missing folder count as different.
bool is_same_folder(const fs::path& a, const fs::path& b) {
    auto ca = canonical_of(a);
    auto cb = canonical_of(b);
    if (ca && cb) return *ca == *cb;
    return a == b;
}

// A path that cannot be resolved is never inside, and neither is the folder itself.
bool is_strictly_inside(const fs::path& path, const fs::path& folder) {
    auto inner = canonical_of(path);
    auto outer = canonical_of(folder);
    if (!inner || !outer || *inner == *outer) return false;
    // Compares path components, not characters, so "/work/ab" is not inside "/work/a". The path is
    // inside when the folder's components run out before any difference; giving both ends keeps
    // the comparison within the shorter path.
    auto [folder_end, path_at] = std::mismatch(outer->begin(), outer->end(), inner->begin(), inner->end());
    return folder_end == outer->end();
}

// Fails as a whole when the project is unusable, when source and project are the same, or when the
// categories cannot be merged. Trouble with a single assignment or file goes into the report.
Result<ImportReport> copy_starter_files(const fs::path& project, const fs::path& source,
                                        const std::vector<std::string>& assignments,
                                        const std::vector<std::string>& files) {
    if (auto checked = require_project_folder(project); !checked) return checked.failure();
    if (is_same_folder(project, source)) return fail("A project cannot be copied into itself.");

    ImportReport report;
    for (const auto& assignment : assignments) copy_assignment(project, source, assignment, report);

    ImportReport imported;
    for (const auto& given : files) {
        fs::path file(given);
        // The file is resolved for this test, so a link in the source that leads out of it is
        // refused.
        if (!is_regular(file) || !is_strictly_inside(file, source)) {
            report.errors.push_back(given + ": not a file of " + path_text(source));
            continue;
        }
        import_file_into_project(project, file, TransferMode::Copy, imported);
    }
    // File imports are gathered in their own report and joined here, before the test below, which
    // looks at the combined list.
    report.append(imported);

    // Categories are taken over only when something was placed; a run that met nothing but errors
    // or existing assignments does not merge them.
    if (!report.placed.empty()) {
        if (auto merged = merge_categories(project, source); !merged) return merged.failure();
    }
    return report;
}

// The argument names declared here are the ones the handlers ask for by string, so a change to one
// has to be made in both places.
void add_starter_commands(CommandTable& table) {
    using namespace declare;
    table.insert(table.end(), {
        {"copy_starter_files", Async, JsonBody,
         {{"project", arg::text}, {"source", arg::text}, {"assignments", arg::text_list}, {"files", arg::text_list}},
         copy_starter_files_command},
        {"scan_starter_source", Async, JsonBody, {{"project", arg::text}, {"source", arg::text}},
         scan_starter_source_command},
        {"pick_starter_source", Async, JsonBody, {{"project", arg::text}}, pick_starter_source_command},
        {"add_starter_files", Async, JsonBody, {{"project", arg::text}, {"kind", arg::text}},
         add_starter_files_command},
    });
}

}  // namespace scoreharbour
