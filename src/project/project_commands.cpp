/*
 * Carries out the project commands: picking, creating, scanning and opening project folders, and
 * reading, writing, deleting and keeping the files in them. The table built at the end ties each
 * command name to its handler and declares the arguments that handler fetches by name. A handler
 * checks its arguments first, then calls the project and storage routines, and returns either
 * their failure or an answer. The handlers keep no state of their own; dialogs, the opener and the
 * remembered start folders are reached through the host context.
 */
#include "project/project_commands.h"

#include <sys/stat.h>

#include <system_error>

#include "assignments/assignment_folders.h"
#include "assignments/text_rules.h"
#include "project/project_basics.h"
#include "project/project_files.h"
#include "project/project_scan.h"
#include "storage/file_names.h"
#include "storage/file_utils.h"
#include "storage/json_text.h"

namespace scoreharbour {

namespace fs = std::filesystem;

namespace {

// A chosen folder as a path, null when cancelled, or the refusal of a non-local pick.
Result<std::optional<fs::path>> chosen_folder(HostContext& context, std::string title) {
    // Callers unpack the result in two steps: the outer value tells refusal from success, the
    // inner one a cancelled dialog from a chosen path.
    auto picked = context.dialogs.pick_folder({std::move(title), std::nullopt});
    if (!picked) return std::optional<fs::path>{};
    if (!picked->local) return fail("Unsupported location: " + picked->text);
    return std::optional<fs::path>{fs::path(picked->text)};
}

CommandOutcome scan_project_folder_command(HostContext& context, const Arguments& args) {
    auto scan = scan_project(args.path("path"));
    if (!scan) return scan.failure();
    // Only a folder recognised as a project is reported as in use, but the scan of any other
    // folder is still answered.
    if (scan->is_project) context.start_folders.project_in_use(scan->path);
    return answer(project_scan_json(*scan));
}

CommandOutcome pick_project_folder_command(HostContext& context, const Arguments&) {
    auto folder = chosen_folder(context, "Set Project: choose the project folder");
    if (!folder) return folder.failure();
    // Cancelling is no error: the answer is null, which the page can tell from a path.
    if (!*folder) return answer_null();
    return answer(path_text(**folder));
}

CommandOutcome create_project_folder_command(HostContext& context, const Arguments& args) {
    std::string name = args.text("name");
    // Settled before the dialog opens, so a name that cannot be used fails without asking for a
    // place. The usable form, not the raw text, then serves as dialog title, folder name and
    // marker name.
    auto usable = usable_file_name(name);
    if (!usable) return fail("\"" + name + "\" cannot be used as a folder name.");
    auto parent = chosen_folder(context, "Create Project: choose where to put \"" + *usable + "\"");
    if (!parent) return parent.failure();
    if (!*parent) return answer_null();
    // The project folder has no creation step of its own; it comes into being as the parent of the
    // typed folders made next.
    fs::path project = **parent / *usable;
    if (auto made = make_project_structure(project, *usable); !made) return made.failure();
    return answer(path_text(project));
}

CommandOutcome make_project_folder_command(HostContext&, const Arguments& args) {
    fs::path path = args.path("path");
    std::error_code error;
    // The folder must exist already, so a mistyped path is refused instead of growing a new tree.
    // With the error argument, a failed lookup counts as false and does not throw.
    if (!fs::is_directory(path, error)) return fail(path_text(path) + " is not a folder.");
    if (auto made = make_project_structure(path, project_name_of(path)); !made) return made.failure();
    return answer_null();
}

// Reads the whole marker, replaces its categories and writes it all back, so the other members,
// such as name and created, survive. All checks come before the write, so a refusal leaves the
// marker as it was.
CommandOutcome set_project_categories_command(HostContext&, const Arguments& args) {
    fs::path project = args.path("project");
    if (auto checked = require_project_folder(project); !checked) return checked.failure();
    const Json& categories = args.value("categories");
    if (!categories.is_object()) return fail("Categories must be an object.");
    fs::path marker_file = project / project_marker_name;
    auto marker = read_json_file(marker_file);
    // read_json_file names no file in its reason, so the path goes in front: "<marker> is not
    // valid JSON (...)".
    if (!marker) return fail(path_text(marker_file) + " " + marker.error());
    // Needed before the assignment below, since the JSON library throws when a member is set by
    // name on an array, string or number.
    if (!marker->is_object()) return fail(path_text(marker_file) + " is not a JSON object.");
    (*marker)["categories"] = categories;
    if (auto written = write_atomically(marker_file, compose_json(*marker)); !written) return written.failure();
    return answer_null();
}

CommandOutcome write_project_file_command(HostContext&, const Arguments& args) {
    auto path = require_rubric_or_gradebook_file(args.path("project"), args.path("path"));
    if (!path) return path.failure();
    // Writes to the path the check handed back, not to the raw argument, and answers that same
    // path.
    if (auto written = write_atomically(*path, args.text("contents")); !written) return written.failure();
    return answer(path_text(*path));
}

CommandOutcome read_project_file_command(HostContext&, const Arguments& args) {
    fs::path path = args.path("path");
    if (auto inside = require_file_in_a_project(path); !inside)
        return fail("Could not open " + path_text(path) + ": " + inside.error());
    // Reached only after the project check has passed. The bytes go back as they are, with no
    // parsing and no UTF-8 check, so damaged JSON can still be read.
    auto content = read_regular_file(path);
    if (!content) return content.failure().after("Could not open " + path_text(path) + ": ");
    return CommandAnswer{RawAnswer{Bytes(content->begin(), content->end())}};
}

// Only a regular file itself, as the change meets it: a link (dangling, or
// to a folder or a file that may lie outside the project) is never deleted
// or kept, nor is a file of a folder swapped in at the project's path.
Result<bool> names_a_file(const fs::path& path) {
    // Gives three outcomes: a failure when the type cannot be determined, false when there is no
    // type or it is not a regular file, and true otherwise. The inner value must be tested before
    // it is read.
    auto met = entry_type_for_change(path);
    if (!met) return met.failure();
    return *met && S_ISREG(**met);
}

CommandOutcome delete_project_file_command(HostContext&, const Arguments& args) {
    auto path = require_rubric_or_gradebook_file(args.path("project"), args.path("path"));
    if (!path) return path.failure();
    auto file = names_a_file(*path);
    if (!file) return file.failure().after("Could not delete " + path_text(*path) + ": ");
    // Nothing is removed here, yet the answer is the same null as after a deletion, so callers
    // cannot tell the two apart.
    if (!*file) return answer_null();
    if (auto removed = remove_entry(*path); !removed)
        return removed.failure().after("Could not delete " + path_text(*path) + ": ");
    return answer_null();
}

CommandOutcome save_to_project_command(HostContext&, const Arguments& args) {
    // The caller gives only a kind and a file name; the full path is worked out here and answered
    // at the end, so the page learns where the contents went.
    auto target = project_save_target(args.path("project"), args.text("kind"), args.text("fileName"));
    if (!target) return target.failure();
    if (auto written = write_atomically(*target, args.text("contents")); !written) return written.failure();
    return answer(path_text(*target));
}

CommandOutcome keep_project_file_version_command(HostContext&, const Arguments& args) {
    auto path = require_rubric_or_gradebook_file(args.path("project"), args.path("path"));
    if (!path) return path.failure();
    // A link is not followed: its target may lie outside every project, and
    // the copy would then be read back as a project file.
    auto file = names_a_file(*path);
    if (!file) return file.failure().after("Could not keep " + path_text(*path) + ": ");
    // An empty string means that nothing was kept, whereas a kept version answers its path.
    if (!*file) return answer(std::string());
    // Without a keeping folder, the copy goes to the history folder beside the file, and Copy
    // leaves the original in place. Failures from here already begin with "Could not keep" or
    // "Could not create", so no prefix is added.
    auto kept = keep_in_history(*path, std::nullopt, TransferMode::Copy);
    if (!kept) return kept.failure();
    return answer(path_text(*kept));
}

CommandOutcome open_project_file_command(HostContext& context, const Arguments& args) {
    fs::path path = args.path("path");
    std::error_code error;
    // Comes before the project check so that a missing file is reported as not found, not as lying
    // outside a project.
    if (!fs::is_regular_file(path, error))
        return fail(path_text(path) + " was not found (it may have been moved or deleted).");
    // Only whether the check passed matters; its own reason is replaced by one fixed sentence.
    if (auto inside = require_file_in_a_project(path); !inside)
        return fail(path_text(path) + " is not a file of a ScoreHarbour project folder.");
    if (auto opened = context.opener.open_path(path); !opened) return opened.failure();
    return answer_null();
}

CommandOutcome open_project_folder_command(HostContext& context, const Arguments& args) {
    fs::path path = args.path("path");
    std::error_code error;
    if (!fs::is_directory(path, error)) return fail(path_text(path) + " is not a folder.");
    if (auto opened = context.opener.open_path(path); !opened) return opened.failure();
    return answer_null();
}

}  // namespace

// Appends to the table, leaving entries already in it untouched. The argument names must match
// those the handlers ask for, such as "fileName" in save_to_project. Categories are declared as
// any JSON, so the handler itself insists on an object. The two commands that open something are
// declared Sync, the others Async.
void add_project_commands(CommandTable& table) {
    using namespace declare;
    table.insert(table.end(), {
        {"open_project_file", Sync, JsonBody, {{"path", arg::text}}, open_project_file_command},
        {"open_project_folder", Sync, JsonBody, {{"path", arg::text}}, open_project_folder_command},
        {"keep_project_file_version", Async, JsonBody, {{"project", arg::text}, {"path", arg::text}},
         keep_project_file_version_command},
        {"delete_project_file", Async, JsonBody, {{"project", arg::text}, {"path", arg::text}},
         delete_project_file_command},
        {"write_project_file", Async, JsonBody,
         {{"project", arg::text}, {"path", arg::text}, {"contents", arg::text}}, write_project_file_command},
        {"save_to_project", Async, JsonBody,
         {{"project", arg::text}, {"kind", arg::text}, {"fileName", arg::text}, {"contents", arg::text}},
         save_to_project_command},
        {"read_project_file", Async, JsonBody, {{"path", arg::text}}, read_project_file_command},
        {"make_project_folder", Async, JsonBody, {{"path", arg::text}}, make_project_folder_command},
        {"set_project_categories", Async, JsonBody, {{"project", arg::text}, {"categories", arg::any_json}},
         set_project_categories_command},
        {"create_project_folder", Async, JsonBody, {{"name", arg::text}}, create_project_folder_command},
        {"scan_project_folder", Async, JsonBody, {{"path", arg::text}}, scan_project_folder_command},
        {"pick_project_folder", Async, JsonBody, {}, pick_project_folder_command},
    });
}

}  // namespace scoreharbour
