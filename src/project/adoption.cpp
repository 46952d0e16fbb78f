/*
 * Takes loose assignment files into assignment folders, moving each original into its folder's
 * history afterwards. Both commands check the project folder before anything else and pass that
 * check's failure on. For each file the take-in comes first because the history move needs the
 * folder it returns.
 */
#include "project/adoption.h"

#include "assignments/assignment_folders.h"
#include "project/file_kinds.h"
#include "project/import.h"
#include "project/project_basics.h"
#include "tidy/tidy_plan.h"

namespace scoreharbour {

namespace fs = std::filesystem;

namespace {

CommandOutcome adopt_assignment_files_command(HostContext&, const Arguments& args) {
    fs::path project(args.text("project"));
    if (auto checked = require_project_folder(project); !checked) return checked.failure();
    auto adopted = adopt_loose_assignment_files(project);
    if (!adopted) return adopted.failure();
    return answer(*adopted);
}

// The number is the tidy plan's total, not a trial run of the adoption loop.
CommandOutcome count_loose_files_command(HostContext&, const Arguments& args) {
    fs::path project(args.text("project"));
    if (auto checked = require_project_folder(project); !checked) return checked.failure();
    return answer(build_tidy_plan(project).total());
}

}  // namespace

// A file of another kind, one that cannot be read and one without details are skipped and not
// counted. A failure returns no count, though files adopted before it stay adopted.
Result<std::uint64_t> adopt_loose_assignment_files(const fs::path& project) {
    std::uint64_t count = 0;
    for (const auto& file : list_files(project / assignments_folder_name)) {
        // The empty label matches no folder rule, so a .json file is judged by its contents.
        if (classify_project_file(file, "") != ProjectFileKind::Assignment) continue;
        auto value = read_json_file(file);
        if (!value) continue;
        auto details = extract_assignment_details(*value);
        if (!details) continue;
        auto taken = take_in_assignment_file(project, *details, file);
        if (!taken) return taken.failure();
        if (auto kept = keep_in_history(file, taken->folder, TransferMode::Move); !kept) return kept.failure();
        ++count;
    }
    return count;
}

void add_adoption_commands(CommandTable& table) {
    using namespace declare;
    table.insert(table.end(), {
        {"adopt_assignment_files", Async, JsonBody, {{"project", arg::text}}, adopt_assignment_files_command},
        {"count_loose_files", Async, JsonBody, {{"project", arg::text}}, count_loose_files_command},
    });
}

}  // namespace scoreharbour
