/*
 * Carries out the page's assignment commands on the project's folders. A handler finds or creates
 * the assignment's folder, returns at the first failure, writes the file or files, and only then
 * renames the folder where the command calls for it. The table at the end declares each command's
 * argument shapes, and the handlers read their arguments relying on those declarations.
 */
#include "assignments/assignment_commands.h"

#include <system_error>

#include "assignments/assignment_arguments.h"
#include "assignments/assignment_details.h"
#include "assignments/assignment_folders.h"
#include "assignments/text_rules.h"
#include "project/project_basics.h"
#include "project/visible_names.h"
#include "storage/file_utils.h"

namespace scoreharbour {

namespace fs = std::filesystem;

namespace {

// The dispatcher has checked the shape; a value it let through reads.
AssignmentInfo info_argument(const Json& value) { return read_assignment_info(value).value_or(AssignmentInfo{}); }

// Strips repeated endings, so "Essay.scoreharbour.scoreharbour" becomes "Essay" and the one ending
// added later is not doubled. A name made only of the ending becomes empty.
std::string without_session_suffixes(std::string name) {
    constexpr std::string_view suffix = ".scoreharbour";
    while (name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return name;
}

CommandOutcome create_assignment_command(HostContext&, const Arguments& args) {
    fs::path project = args.path("project");
    if (auto checked = require_project_folder(project); !checked) return checked.failure();
    auto folder = create_assignment_folder(project, info_argument(args.value("info")));
    if (!folder) return folder.failure();
    return answer(path_text(*folder));
}

// Writes the info without renaming the folder, unlike rename_assignment and update_assignments, so
// the path the page holds stays good.
CommandOutcome update_assignment_command(HostContext&, const Arguments& args) {
    auto folder = find_assignment_folder(args.path("project"), args.path("assignment"));
    if (!folder) return folder.failure();
    if (auto written = write_assignment_file(*folder, info_argument(args.value("info"))); !written)
        return written.failure();
    return answer_null();
}

// The same folder however the path is written; a path that cannot be resolved stays as it is.
fs::path resolved(const fs::path& path) {
    // With an error_code a file system failure is reported here instead of thrown, and the path is
    // then compared as written.
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path : canonical;
}

// The name and the code are checked before anything is written. The folder is renamed last, so
// when that step fails the new info is already in the assignment file.
CommandOutcome rename_assignment_command(HostContext&, const Arguments& args) {
    fs::path project = args.path("project");
    auto folder = find_assignment_folder(project, args.path("assignment"));
    if (!folder) return folder.failure();
    AssignmentInfo info = info_argument(args.value("info"));
    info.name = text::trim(info.name);
    if (info.name.empty()) return fail("The assignment needs a name.");

    // Info that yields no code skips the search, since there is nothing to clash with.
    if (auto code = assignment_code(info)) {
        fs::path own = resolved(*folder);
        for (const auto& candidate : list_assignment_folders(project)) {
            // When only the name changes, the assignment's own folder still carries the same code
            // and would be reported as a clash with itself.
            if (resolved(candidate) == own) continue;
            if (assignment_code(read_assignment_summary(candidate).info) != code) continue;
            std::string other = candidate.filename().string();
            // Folder names are raw bytes on some systems, and JSON text must be UTF-8, so an
            // unreadable name is replaced by a neutral phrase.
            if (!text::is_valid_utf8(other)) other = "another assignment";
            return fail(code->letter + std::to_string(code->number) + " is already used by " + other + ".");
        }
    }

    // Existing details repeat the title and number, so they are changed together with the info:
    // number 3 with folder letter "B" is stored as "B3". An assignment without details gets no
    // overlay, so the rename does not add any.
    std::optional<Json> overlay;
    if (read_assignment_summary(*folder).details) {
        overlay = Json{{"assignmentTitle", info.name},
                       {"assignmentNumber", folder_letter(info) + std::to_string(info.number)}};
    }
    if (auto written = write_assignment_file(*folder, info, overlay ? &*overlay : nullptr); !written)
        return written.failure();
    auto renamed = rename_assignment_folder(*folder);
    if (!renamed) return renamed.failure();
    // Two layers: the outer result tells whether the step failed, the inner optional holds a new
    // path only if there is one. Without it the folder's present path is the answer.
    return answer(path_text(*renamed ? **renamed : *folder));
}

// Works in two passes so that each update is looked up while the folders still have the names the
// page sent. A failure in the first pass returns before any folder is renamed, but the files of
// earlier updates stay written.
CommandOutcome update_assignments_command(HostContext&, const Arguments& args) {
    fs::path project = args.path("project");
    std::vector<fs::path> written;
    for (const auto& update : args.value("updates")) {
        fs::path assignment(update["assignment"].get<std::string>());
        auto folder = find_assignment_folder(project, assignment);
        if (!folder) return folder.failure();
        auto details = update.find("details");
        // The argument check leaves details untested; absent or non-object details mean that only
        // the info is written.
        const Json* overlay = details != update.end() && details->is_object() ? &*details : nullptr;
        if (auto saved = write_assignment_file(*folder, info_argument(update["info"]), overlay); !saved)
            return saved.failure();
        written.push_back(*folder);
    }
    Json moves = Json::array();
    for (const auto& folder : written) {
        auto renamed = rename_assignment_folder(folder);
        // Answers with [old, new] pairs for the folders that moved. A folder that kept its path,
        // or whose rename failed, has no pair, so the page goes on using the old path.
        if (renamed && *renamed) moves.push_back(Json::array({path_text(folder), path_text(**renamed)}));
    }
    return answer(std::move(moves));
}

// A rubric goes to one fixed name, with fileName unused and no check for an existing file. A
// session gets its own name in the sessions folder and must not replace an existing one.
CommandOutcome save_to_assignment_command(HostContext&, const Arguments& args) {
    auto folder = find_assignment_folder(args.path("project"), args.path("assignment"));
    if (!folder) return folder.failure();
    std::string kind = args.text("kind");
    // Bound by reference to avoid copying a possibly large text. The declared text type is what
    // makes get_ref valid here.
    const std::string& contents = args.value("contents").get_ref<const std::string&>();

    if (kind == "rubric") {
        fs::path target = *folder / assignment_rubric_name;
        if (auto saved = write_atomically(target, contents); !saved) return saved.failure();
        return answer(path_text(target));
    }
    if (kind != "session") return fail("Cannot save a " + kind + " into an assignment.");

    std::string file_name = args.text("fileName");
    // Trimming comes first, because a blank after the ending would hide it from the suffix test.
    // The ending is added back once, after the name has been accepted.
    auto name = visible_file_name(without_session_suffixes(text::trim(file_name)));
    if (!name) return fail("\"" + file_name + "\" is not a usable file name.");
    fs::path sessions = *folder / sessions_folder_name;
    fs::path target = sessions / (*name + ".scoreharbour");
    auto taken = [&] { return fail(path_text(target) + " already exists. Choose another version number."); };
    // Answers the plain case before anything is written. It cannot replace the test after the
    // write, since the file may appear in between.
    if (entry_exists(target)) return taken();
    if (auto made = create_folders_durably(sessions); !made) return made.failure();
    // Never over a version that appeared meanwhile.
    auto placed = write_atomically_if_free(target, contents);
    if (!placed) return placed.failure();
    // A taken name arrives as a successful result, not as a failure, so it needs its own test or
    // the page would be told the session was saved.
    if (*placed == Placement::NameTaken) return taken();
    return answer(path_text(target));
}

// With an assignment given, the details go into that folder; without one, a new folder is created
// from the details' own title and number.
CommandOutcome save_assignment_details_command(HostContext&, const Arguments& args) {
    fs::path project = args.path("project");
    if (auto checked = require_project_folder(project); !checked) return checked.failure();
    const Json& details = args.value("details");
    if (!holds_details(details)) return fail("These are not Assignment Details (no title).");

    auto given = args.optional_text("assignment");
    auto folder = given ? find_assignment_folder(project, fs::path(*given))
                        : create_assignment_folder(project, info_from_details(details));
    if (!folder) return folder.failure();

    AssignmentInfo info = read_assignment_summary(*folder).info;
    // A description already stored wins; the one from the details only fills an empty place.
    if (info.description.empty()) info.description = info_from_details(details).description;
    if (auto written = write_assignment_file(*folder, info, &details); !written) return written.failure();
    return answer(path_text(*folder));
}

}  // namespace

void add_assignment_commands(CommandTable& table) {
    using namespace declare;
    // Appends, so commands already in the table stay. The argument names must match the strings
    // the handlers ask for, and a handler that reads a value unchecked depends on the kind
    // declared here.
    table.insert(table.end(), {
        {"save_assignment_details", Async, JsonBody,
         {{"project", arg::text}, {"assignment", arg::optional_text}, {"details", arg::any_json}},
         save_assignment_details_command},
        {"save_to_assignment", Async, JsonBody,
         {{"project", arg::text}, {"assignment", arg::text}, {"kind", arg::text}, {"fileName", arg::text},
          {"contents", arg::text}},
         save_to_assignment_command},
        {"rename_assignment", Async, JsonBody,
         {{"project", arg::text}, {"assignment", arg::text}, {"info", arg::assignment_info}},
         rename_assignment_command},
        {"update_assignments", Async, JsonBody, {{"project", arg::text}, {"updates", arg::assignment_updates}},
         update_assignments_command},
        {"update_assignment", Async, JsonBody,
         {{"project", arg::text}, {"assignment", arg::text}, {"info", arg::assignment_info}},
         update_assignment_command},
        {"create_assignment", Async, JsonBody, {{"project", arg::text}, {"info", arg::assignment_info}},
         create_assignment_command},
    });
}

}  // namespace scoreharbour
