/*
 * Carries out a tidy run on a project folder and offers it, with its preview, as two commands. The
 * run goes through fixed steps: duplicate folders, stray files, duplicate rubrics, loose files,
 * then folder names. Each step lists its work just before it starts, because earlier steps move
 * and remove entries. One ImportReport is passed through the steps; a failure is added to its
 * errors and the run goes on with the next item.
 */
#include "tidy/tidy.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "assignments/assignment_code.h"
#include "assignments/assignment_details.h"
#include "assignments/assignment_folders.h"
#include "assignments/text_rules.h"
#include "project/file_kinds.h"
#include "project/project_basics.h"
#include "storage/file_utils.h"
#include "storage/project_links.h"
#include "tidy/tidy_plan.h"

namespace scoreharbour {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::optional<timespec> modification_time(const fs::path& path) {
    // Follows links, so a link gives the time of its target. No value means the time could not be
    // read.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return status.st_mtim;
}

bool later(const timespec& a, const timespec& b) {
    if (a.tv_sec != b.tv_sec) return a.tv_sec > b.tv_sec;
    // Equal times are not later, so a tie never counts as newer.
    return a.tv_nsec > b.tv_nsec;
}

bool is_blank_detail(const Json& object, const std::string& key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return true;
    // The type is checked first because get would throw on a value that is not a string. Numbers,
    // false and empty lists count as filled in.
    return found->is_string() && text::trim(found->get<std::string>()).empty();
}

// Says whether an error from the history step is reported as it is or with the file's path before
// it.
enum class FailureWords { Alone, AfterTheFile };

// The sentence of keep_in_history already names the file; a move into place
// puts the file's path in front all the same, as its other failures do.
void keep_aside(const fs::path& file, const fs::path& keeping, ImportReport& report,
                FailureWords words = FailureWords::Alone) {
    auto kept = keep_in_history(file, keeping, TransferMode::Move);
    if (kept) {
        // Reports where the file ended up, not where it came from.
        report.kept.push_back(path_text(*kept));
        return;
    }
    report.errors.push_back(words == FailureWords::Alone ? kept.error() : path_text(file) + ": " + kept.error());
}

// --- step 1: folders that share an assignment code --------------------------

void merge_assignment_into(const fs::path& merged, const fs::path& kept, ImportReport& report) {
    // Both summaries are read before anything is written or moved. With several folders to merge,
    // the kept one is read afresh each time, so an earlier merge has the first say on an empty
    // field.
    AssignmentSummary from = read_assignment_summary(merged);
    AssignmentSummary into = read_assignment_summary(kept);

    // The kept folder wins; only its gaps are filled, and order 0 counts as a gap. Name "Essay"
    // with order 0 merged with name "Draft" and order 3 gives "Essay" and 3.
    AssignmentInfo info = into.info;
    if (info.name.empty()) info.name = from.info.name;
    if (info.description.empty()) info.description = from.info.description;
    if (info.category.empty()) info.category = from.info.category;
    if (info.order == 0) info.order = from.info.order;

    // Without details the kept folder takes over the other's whole. When both are objects, only
    // missing or blank keys are filled; in other cases its own stay as they are.
    std::optional<Json> details = into.details;
    if (from.details && !details) {
        details = from.details;
    } else if (from.details && details && from.details->is_object() && details->is_object()) {
        for (const auto& [key, value] : from.details->items())
            if (is_blank_detail(*details, key)) (*details)[key] = value;
    }

    // The file is written only when the merge changed something, so its modification time
    // otherwise stays as it was.
    if (info != into.info || details != into.details) {
        auto written = write_assignment_file(kept, info, details ? &*details : nullptr);
        if (!written) report.errors.push_back(written.error());
    }

    std::error_code error;
    // Must come before the contents are merged: there the old file would be treated like other
    // files and could land as the kept folder's own assignment file. symlink_status keeps a link
    // from passing as a regular file.
    fs::path old_file = merged / assignment_file_name;
    if (fs::is_regular_file(fs::symlink_status(old_file, error))) keep_aside(old_file, kept, report);

    merge_folder_contents(merged, kept, kept, report);

    // Fails when something was left behind, for instance a file whose move failed; the folder then
    // counts as an error, not as merged.
    if (auto removed = remove_entry(merged); !removed) {
        report.errors.push_back(path_text(merged) + " could not be removed after merging (" + removed.error() +
                                "); what is left in it was not moved.");
        return;
    }
    report.merged.emplace_back(path_text(merged), path_text(kept));
}

// --- step 2: files out of place inside an assignment folder ------------------

bool is_newer_description(const fs::path& file, const fs::path& folder, const AssignmentSummary& summary) {
    // Without saved details the stray file has nothing to compete with and counts as newer. If its
    // own time cannot be read it does not; if only the saved file's time is missing, it does.
    if (!summary.details) return true;
    auto own = modification_time(file);
    if (!own) return false;
    auto saved = modification_time(folder / assignment_file_name);
    return !saved || later(*own, *saved);
}

void tidy_stray_file(const fs::path& project, const fs::path& folder, const fs::path& file, ImportReport& report) {
    if (is_session_file(file)) {
        move_file_into_place(file, folder / sessions_folder_name / file.filename(), folder, report);
        return;
    }
    auto value = read_json_file(file);
    // A file that is not readable JSON, or holds no assignment details, stays where it is without
    // an entry in the report.
    if (!value) return;
    auto details = extract_assignment_details(*value);
    if (!details) return;

    AssignmentSummary summary = read_assignment_summary(folder);
    // Compared before the take-in below, which can change the saved file's time.
    bool newer = is_newer_description(file, folder, summary);
    auto own_code = assignment_code(info_from_details(*details));
    // A description with another code than the folder's is taken in even when older. With the same
    // code, or none, it is taken in only when newer, and otherwise just goes into the history.
    bool only_keep = own_code ? own_code == assignment_code(summary.info) && !newer : !newer;
    if (!only_keep) {
        auto taken = take_in_assignment_file(project, *details, file);
        if (!taken) {
            // Returns before the file is put aside, so after a failed take-in it is still in its
            // place.
            report.errors.push_back(path_text(file) + ": " + taken.error());
            return;
        }
        // The folder comes from the result, as the description may belong to another folder than
        // the one it lay in.
        report.placed.emplace_back(path_text(file), path_text(taken->folder / assignment_file_name));
    }
    // Reached after a take-in too: the content is then in place and the original file goes into
    // the history.
    keep_aside(file, folder, report);
}

CommandOutcome tidy_plan_command(HostContext&, const Arguments& args) {
    fs::path project(args.text("project"));
    if (auto checked = require_project_folder(project); !checked) return checked.failure();
    return answer(tidy_plan_json(build_tidy_plan(project)));
}

CommandOutcome tidy_project_command(HostContext&, const Arguments& args) {
    fs::path project(args.text("project"));
    if (auto checked = require_project_folder(project); !checked) return checked.failure();
    // Failures on single files are part of the answer; the command itself fails only when the
    // project folder is refused.
    return answer(import_report_json(tidy_project_folder(project)));
}

}  // namespace

void move_file_into_place(const fs::path& source, const fs::path& destination, const fs::path& keeping,
                          ImportReport& report) {
    const std::string name = path_text(source);
    // A copy found behind a link is not the project's own: the file stays.
    if (auto linked = refuse_link_inside_project(destination.parent_path()); !linked) {
        report.errors.push_back(name + ": " + linked.error());
        return;
    }
    // A free name is tried first. If the name is taken, now or by the time of the move, control
    // falls through to the comparison below.
    if (!entry_exists(destination)) {
        // A folder that cannot be made shows in the move's failure.
        (void)create_folders_durably(destination.parent_path());
        auto moved = move_without_replacing(source, destination);
        if (moved) {
            report.placed.emplace_back(name, path_text(destination));
            return;
        }
        // A name taken meanwhile is handled as one that was taken before.
        if (!moved.failure().is(std::errc::file_exists)) {
            report.errors.push_back(name + ": " + moved.error());
            return;
        }
    }
    // A link at the destination is never trusted to hold the copy.
    if (!is_link(destination) && same_file_contents(source, destination)) {
        // The destination already holds the same bytes, so deleting the source loses nothing.
        if (auto removed = remove_entry(source); !removed) {
            report.errors.push_back(name + ": " + removed.error());
            return;
        }
        report.already.push_back(name);
        return;
    }
    // Same name but other contents, or a link at the destination: neither file is overwritten.
    keep_aside(source, keeping, report, FailureWords::AfterTheFile);
}

void merge_folder_contents(const fs::path& source, const fs::path& destination, const fs::path& keeping,
                           ImportReport& report) {
    // Listed in full before the first move, since changing a folder while iterating over it leaves
    // open which entries are seen. An error ends the listing, and what was found until then is
    // still handled.
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(source, error); !error && it != fs::directory_iterator(); it.increment(error))
        entries.push_back(it->path());

    for (const auto& entry : entries) {
        const fs::path target = destination / entry.filename();
        std::error_code status_error;
        // is_link looks at the entry itself, status at what it points to. A link to a file is not
        // caught here and goes on to the file move below.
        bool linked_folder = is_link(entry) && fs::is_directory(fs::status(entry, status_error));
        if (linked_folder) {
            // Moved as the one entry it is, never entered.
            if (entry_exists(target)) {
                report.errors.push_back(path_text(entry) + ": is a link to a folder and " + path_text(target) +
                                        " already exists, so it was left where it is");
                continue;
            }
            if (auto renamed = rename_without_replacing(entry, target); !renamed) {
                report.errors.push_back(path_text(entry) + ": " + renamed.error());
                continue;
            }
            report.placed.emplace_back(path_text(entry), path_text(target));
            continue;
        }
        if (is_real_folder(entry)) {
            if (entry_exists(target) && !is_real_folder(target)) {
                report.errors.push_back(path_text(entry) + ": " + path_text(target) +
                                        " is not a folder of this project, so what is in it was left where it is");
                continue;
            }
            // `keeping` stays the same at each depth, so differing copies from subfolders share
            // one history. The target need not exist: moving a file creates its folders.
            merge_folder_contents(entry, target, keeping, report);
            (void)remove_entry(entry);  // only when emptied
            continue;
        }
        // Tested after the folder cases, so a folder with such a name is merged, not deleted.
        if (is_system_file(entry)) {
            (void)remove_entry(entry);
            continue;
        }
        move_file_into_place(entry, target, keeping, report);
    }
}

ImportReport tidy_project_folder(const fs::path& project) {
    ImportReport report;

    // Comes first so that the steps below no longer meet folders that were merged away.
    for (const auto& group : group_duplicate_assignments(project))
        for (const auto& merged : group.merge) merge_assignment_into(merged, group.keep, report);

    // A new listing, taken after the merges; stray files that came along from merged folders are
    // found here.
    for (const auto& folder : list_assignment_folders(project))
        for (const auto& file : find_stray_files(folder)) tidy_stray_file(project, folder, file, report);

    fs::path rubrics = project / "Rubrics";
    for (const auto& file : find_duplicate_rubrics(project)) keep_aside(file, rubrics, report);

    ImportReport loose;
    for (const auto& file : find_loose_project_files(project))
        import_file_into_project(project, file, TransferMode::Move, loose);
    report.append(loose);

    // Comes last, when merged and taken-in descriptions may have supplied the name that a folder
    // lacked.
    for (const auto& folder : list_assignment_folders(project)) {
        auto code = parse_assignment_code(folder_name_text(folder));
        // Only names that are a code and nothing more are changed; a folder with a name after its
        // code is left alone.
        if (!code || !code->name.empty()) continue;
        auto renamed = rename_assignment_folder(folder);
        if (!renamed) {
            report.errors.push_back(renamed.error());
            continue;
        }
        // Success without a path means that nothing was renamed. A rename is reported among the
        // merged pairs, old path first.
        if (*renamed) report.merged.emplace_back(path_text(folder), path_text(**renamed));
    }
    return report;
}

void add_tidy_commands(CommandTable& table) {
    using namespace declare;
    // The declared argument name must match the one that both handlers ask for.
    table.insert(table.end(), {
        {"tidy_plan", Async, JsonBody, {{"project", arg::text}}, tidy_plan_command},
        {"tidy_project", Async, JsonBody, {{"project", arg::text}}, tidy_project_command},
    });
}

}  // namespace scoreharbour
