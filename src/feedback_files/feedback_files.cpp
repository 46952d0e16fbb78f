/*
 * Stores files attached to a student's feedback, either from one upload whose bytes are the
 * request body or from files picked in a dialog. Both commands resolve the student's folder first,
 * then have a free target path worked out, which also creates the folder, and lastly create the
 * file exclusively. Because another writer can take a name between the check and the creation, the
 * last step looks for a free name again. Each stored file is answered as a small JSON object, and
 * the picking command collects these in an array.
 */
#include "feedback_files/feedback_files.h"

#include <cerrno>
#include <system_error>

#include "assignments/assignment_folders.h"
#include "assignments/text_rules.h"
#include "files/raw_body.h"
#include "project/project_basics.h"
#include "storage/file_names.h"
#include "storage/file_utils.h"

namespace scoreharbour {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Creates the file exclusively, trying the next free name while one is taken.
template <class Create>
Result<fs::path> create_at_free_name(const fs::path& wanted, Create create, std::string_view failure_start) {
    // `create` must fail with file_exists when its target is there, since that is the one failure
    // that leads to another attempt. Any other failure ends the loop at once, and after
    // placement_attempts lost races the last failure is returned, carrying `failure_start`.
    const std::string failed = std::string(failure_start) + ": ";
    Failure last;
    for (int attempt = 0; attempt < placement_attempts; ++attempt) {
        auto target = unique_file_name(wanted);
        if (!target) return fail(failed + std::string(no_free_name_cause));
        auto created = create(*target);
        if (created) return *target;
        last = created.failure();
        if (!last.is(std::errc::file_exists)) break;
    }
    return last.after(failed);
}

// Files are copied in the order picked, and the first failure ends the run with that failure as
// the answer; copies made before it stay in the folder. Two picked files with the same name both
// get stored, the second under the next free name.
Result<OrderedJson> copy_feedback_files(const fs::path& folder, const std::vector<fs::path>& picked) {
    OrderedJson stored = OrderedJson::array();
    for (const auto& path : picked) {
        if (!path.has_filename()) return fail(path_text(path) + " has no file name.");
        auto target = feedback_target_path(folder, path_text(path.filename()));
        if (!target) return target.failure();
        auto copied = create_at_free_name(
            *target, [&](const fs::path& to) { return copy_to_new_file(path, to); }, "Could not copy " + path_text(path));
        if (!copied) return copied.failure();
        stored.push_back(feedback_file_json(*copied));
    }
    return stored;
}

CommandOutcome add_feedback_file_command(HostContext&, const Arguments& args) {
    if (!args.is_raw()) return fail(std::string(expected_file_contents_message));
    const Headers& headers = args.headers();
    // header_text gives nothing for a blank value, so a blank header acts like a missing one: no
    // project is a failure, while student and file name fall back to fixed words and a missing
    // assignment selects the project's own folder.
    auto project = header_text(headers, "x-project");
    if (!project) return fail("No project folder is set.");
    std::string student = header_text(headers, "x-student").value_or("Student");
    std::string file_name = header_text(headers, "x-filename").value_or("Feedback");
    auto assignment = header_text(headers, "x-assignment");

    auto folder = feedback_folder(fs::path(*project), assignment, student);
    if (!folder) return folder.failure();
    auto target = feedback_target_path(*folder, file_name);
    if (!target) return target.failure();
    std::string_view bytes = bytes_text(args.body());
    // Created exclusively: nothing already stored is ever written over.
    auto saved = create_at_free_name(
        *target, [&](const fs::path& to) { return write_new_file(to, bytes); },
        "Could not save " + path_text(*target));
    if (!saved) return saved.failure();
    return answer(feedback_file_json(*saved));
}

// The folder is resolved before the dialog opens, so a wrong project or assignment fails before
// the user has picked anything. It is not created until the first copy, so cancelling leaves
// nothing behind and answers an empty array.
CommandOutcome pick_feedback_files_command(HostContext& context, const Arguments& args) {
    std::string student = args.text("student");
    auto folder = feedback_folder(fs::path(args.text("project")), args.optional_text("assignment"), student);
    if (!folder) return folder.failure();

    platform::OpenFilesRequest request;
    request.title = "Add feedback files for " + student;
    request.filters = {{"PDFs, images and videos",
                        {"pdf", "png", "jpg", "jpeg", "gif", "webp", "bmp", "mp4", "mov", "m4v", "webm", "avi", "mkv",
                         "wmv"}},
                       {"All files", {"*"}}};
    request.multiple = true;
    auto picked = context.dialogs.open_files(request);
    if (picked.empty()) return answer(Json::array());

    // Every entry is checked before the first copy starts, so one that is not a local file fails
    // the whole pick with nothing stored.
    std::vector<fs::path> paths;
    for (const auto& entry : picked) {
        if (!entry.local) return fail("Unsupported location: " + entry.text);
        paths.emplace_back(entry.text);
    }
    auto stored = copy_feedback_files(*folder, paths);
    if (!stored) return stored.failure();
    return answer(std::move(*stored));
}

}  // namespace

Result<fs::path> feedback_folder(const fs::path& project, const std::optional<std::string>& assignment,
                                 std::string_view student) {
    fs::path base = project;
    // A blank assignment counts as none given. The project folder is then checked directly,
    // whereas otherwise the base is whatever folder find_assignment_folder returns.
    if (assignment && !text::trim(*assignment).empty()) {
        auto folder = find_assignment_folder(project, fs::path(*assignment));
        if (!folder) return folder.failure();
        base = *folder;
    } else if (auto checked = require_project_folder(project); !checked) {
        return checked.failure();
    }
    // Students whose names yield no usable folder name share the folder "Student".
    return base / feedback_folder_name / usable_file_name(student).value_or("Student");
}

std::optional<std::string> feedback_file_name(std::string_view name) {
    auto usable = usable_file_name(name);
    if (!usable) return std::nullopt;
    // Only a name at the limit may have been cut; then cut the stem instead.
    if (text::character_count(*usable) < usable_name_length) return usable;
    // The extension is taken from the name as given, because the usable form may already have lost
    // it to the cut. A name with no dot, or with its last dot in front, has no stem to shorten and
    // keeps the plain cut.
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return usable;
    auto extension = usable_file_name(name.substr(dot));
    auto stem = usable_file_name(name.substr(0, dot));
    if (!extension || !stem || extension->front() != '.') return usable;
    std::size_t extension_length = text::character_count(*extension);
    // This keeps `room` at one or more and the unsigned subtraction from wrapping. With a limit of
    // 120 and the extension ".pdf", room is 116 characters for the stem.
    if (extension_length >= usable_name_length) return usable;
    std::size_t room = usable_name_length - extension_length;
    if (text::character_count(*stem) + extension_length <= usable_name_length) return *stem + *extension;
    // The shortened stem is made usable again because the cut gives it a new ending.
    auto cut = usable_file_name(text::first_characters(*stem, room));
    if (!cut) return usable;
    return *cut + *extension;
}

Result<fs::path> feedback_target_path(const fs::path& folder, std::string_view name) {
    auto usable = feedback_file_name(name);
    if (!usable) return fail(unusable_file_name_message(name));
    // The folder is made only once the name is known to be usable, so a refused name creates no
    // folder. The path returned is free at this moment only; callers still have to create the file
    // exclusively.
    if (auto made = create_folders_durably(folder); !made)
        return made.failure().after("Could not create " + path_text(folder) + ": ");
    auto target = unique_file_name(folder / *usable);
    if (!target) return fail("Could not save " + *usable + " in " + path_text(folder) + ": " + std::string(no_free_name_cause));
    return *target;
}

OrderedJson feedback_file_json(const fs::path& stored) {
    std::string name = stored.filename().string();
    std::error_code error;
    // On an error file_size returns the largest value its type holds, so the error is tested and 0
    // reported instead. The name is left empty when it is not UTF-8, since the JSON library throws
    // on such text when it is written out.
    auto size = fs::file_size(stored, error);
    return OrderedJson{{"path", path_text(stored)},
                       {"fileName", text::is_valid_utf8(name) ? name : std::string()},
                       {"size", error ? 0 : size}};
}

void add_feedback_commands(CommandTable& table) {
    using namespace declare;
    table.insert(table.end(), {
        {"add_feedback_file", Async, RawBody, {}, add_feedback_file_command},
        {"pick_feedback_files", Async, JsonBody,
         {{"project", arg::text}, {"assignment", arg::optional_text}, {"student", arg::text}},
         pick_feedback_files_command},
    });
}

}  // namespace scoreharbour
