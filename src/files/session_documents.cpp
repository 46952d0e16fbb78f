/*
 * Reads, writes and versions session documents for the page, with or without a dialog. Documents
 * are checked to be UTF-8 on reading and written atomically on saving. Opening and saving report
 * the path to the start folders only after the disk work has succeeded, so a failed attempt does
 * not count as a document in use. A null answer from a command that shows a dialog means the user
 * backed out, while failures carry a message.
 */
#include "files/session_documents.h"

#include "dialogs/dialog_kind.h"
#include "dialogs/file_choice.h"
#include "storage/file_names.h"
#include "storage/file_utils.h"
#include "storage/unicode_text.h"

namespace scoreharbour {

namespace {

const std::string dotted_extension = "." + std::string(document_extension);

// Removes repeats as well, so "Draft.scoreharbour.scoreharbour" becomes "Draft". The match is
// case-sensitive.
std::string without_trailing_extensions(std::string name) {
    while (name.ends_with(dotted_extension)) name.resize(name.size() - dotted_extension.size());
    return name;
}

// The chooser's own question covers the name the user typed; this one
// covers the name we completed.
bool may_replace(HostContext& context, const std::filesystem::path& target) {
    platform::ConfirmRequest request;
    request.title = std::string(message_box_title);
    request.message = "A file named \"" + path_text(target.filename()) + "\" already exists. Do you want to replace it?";
    request.kind = platform::MessageKind::Warning;
    request.ok_label = "Replace";
    request.cancel_label = "Cancel";
    return context.dialogs.confirm(request);
}

}  // namespace

Result<OrderedJson> read_document_text(const std::string& path) {
    // Messages use the lossy form of the path, since the path itself may be the text that is not
    // UTF-8. Both the path and the contents must be valid because both go into the JSON answer.
    auto refuse = [&](std::string_view cause) {
        return fail("Could not open " + utf8_lossy(path) + ": " + std::string(cause));
    };
    if (!is_valid_utf8(path)) return refuse(path_not_utf8_cause);
    auto content = read_regular_file(path);
    if (!content) return content.failure().after("Could not open " + utf8_lossy(path) + ": ");
    if (!is_valid_utf8(*content)) return refuse(text_not_utf8_cause);
    return OrderedJson{{"path", path}, {"contents", std::move(content).value()}};
}

std::optional<std::filesystem::path> first_existing_folder(const std::vector<std::string>& folders) {
    for (const auto& folder : folders) {
        // The error_code form keeps a folder that cannot be examined from throwing; it is skipped
        // like a missing one.
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_directory(folder, error)) return std::filesystem::path(folder);
    }
    return std::nullopt;
}

SaveAsTarget save_as_target(const std::filesystem::path& chosen) {
    // "notes" becomes "notes.scoreharbour" with the flag set, while "notes.txt" stays as chosen. A
    // name such as ".notes" has no extension by the filesystem library's rules and is completed
    // too. The flag tells the caller that the dialog's overwrite question did not cover the final
    // name.
    if (chosen.filename().empty() || chosen.has_extension()) return {chosen, false};
    auto completed = chosen;
    completed += dotted_extension;
    return {completed, true};
}

std::optional<std::string> version_file_name(std::string_view file_name) {
    // White space goes first, as a trailing blank would otherwise hide the extension from the
    // comparison: "Draft.scoreharbour " ends as "Draft.scoreharbour", not with the extension
    // twice.
    auto usable = usable_file_name(without_trailing_extensions(trim_white_space(file_name)));
    if (!usable) return std::nullopt;
    return *usable + dotted_extension;
}

namespace {

CommandOutcome read_document_command(HostContext& context, const Arguments& args) {
    auto document = read_document_text(args.text("path"));
    if (!document) return document.failure();
    context.start_folders.document_in_use(args.text("path"));
    return answer(std::move(document).value());
}

CommandOutcome open_document_dialog_command(HostContext& context, const Arguments& args) {
    platform::OpenFilesRequest request;
    request.title = "Open";
    request.filters = {
        {"ScoreHarbour files", {std::string(document_extension), "json"}},
        {"ScoreHarbour document", {std::string(document_extension)}},
        {"Session JSON", {"json"}},
    };
    request.multiple = false;
    if (auto folders = args.optional_text_list("directories")) request.start_folder = first_existing_folder(*folders);
    auto picked = context.dialogs.open_files(request);
    if (picked.empty()) return answer_null();
    auto path = local_path_of(picked.front());
    if (!path) return path.failure();
    // From here the dialog route works like read_document, with the same checks, answer and
    // failure messages.
    auto document = read_document_text(path->native());
    if (!document) return document.failure();
    context.start_folders.document_in_use(*path);
    return answer(std::move(document).value());
}

CommandOutcome save_document_command(HostContext& context, const Arguments& args) {
    if (auto written = write_atomically(args.text("path"), args.text("contents")); !written) return written.failure();
    context.start_folders.document_in_use(args.text("path"));
    return answer_null();
}

CommandOutcome save_document_as_command(HostContext& context, const Arguments& args) {
    platform::SaveFileRequest request;
    request.title = "Save As";
    request.file_name = args.text("suggestedName") + dotted_extension;
    request.filters = {{"ScoreHarbour document", {std::string(document_extension)}}};
    request.confirm_overwrite = true;
    if (auto directory = args.optional_text("directory")) request.start_folder = first_existing_folder({*directory});
    auto picked = context.dialogs.save_file(request);
    if (!picked) return answer_null();
    auto chosen = local_path_of(*picked);
    if (!chosen) return chosen.failure();
    auto target = save_as_target(*chosen);
    // The question is asked only when the completed name exists. Declining it answers null, just
    // as cancelling the dialog does, and nothing is written.
    if (target.extension_added && entry_exists(target.path) && !may_replace(context, target.path))
        return answer_null();
    if (auto written = write_atomically(target.path, args.text("contents")); !written) return written.failure();
    // The completed path is recorded and answered, not the one typed, so that the page goes on
    // with the file that was really written.
    context.start_folders.document_in_use(target.path);
    return answer(path_text(target.path));
}

CommandOutcome save_document_version_command(HostContext&, const Arguments& args) {
    const std::string path = args.text("path");
    const std::string file_name = args.text("fileName");
    // The new version goes beside the document at `path`. A bare file name has an empty parent and
    // is refused, which keeps the version from landing in the working folder.
    auto folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return fail("The folder of " + path + " is not there any more.");
    auto name = version_file_name(file_name);
    if (!name) return fail(unusable_file_name_message(file_name));
    auto target = folder / *name;
    // An existing file is never replaced here. A taken name answers null instead of a failure, so
    // the page can tell it from a write that went wrong. The start folders are left as they were.
    auto placed = write_atomically_if_free(target, args.text("contents"));
    if (!placed) return placed.failure();
    if (*placed == Placement::NameTaken) return answer_null();
    return answer(path_text(target));
}

}  // namespace

void add_session_document_commands(CommandTable& table) {
    using namespace declare;
    table.insert(table.end(), {
        {"read_document", Sync, JsonBody, {{"path", arg::text}}, read_document_command},
        {"save_document", Async, JsonBody, {{"path", arg::text}, {"contents", arg::text}}, save_document_command},
        {"save_document_as", Async, JsonBody,
         {{"contents", arg::text}, {"suggestedName", arg::text}, {"directory", arg::optional_text}},
         save_document_as_command},
        {"save_document_version", Async, JsonBody,
         {{"path", arg::text}, {"fileName", arg::text}, {"contents", arg::text}}, save_document_version_command},
        {"open_document_dialog", Async, JsonBody, {{"directories", arg::optional_text_list}},
         open_document_dialog_command},
    });
}

}  // namespace scoreharbour
