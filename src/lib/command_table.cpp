#include "lib/command_table.h"

#include <stdexcept>

#include "lib/host_commands.h"
#include "menu/native_test_seams.h"
#include "menu/window_commands.h"
#include "project/project_commands.h"
#include "storage/storage_commands.h"

namespace scoreharbour {

namespace {

using K = ArgKind;
constexpr auto Sync = CommandMode::Sync;
constexpr auto Async = CommandMode::Async;
constexpr auto JsonBody = CommandBody::Json;
constexpr auto RawBody = CommandBody::Raw;

CommandHandler unavailable(std::string_view name) {
    return [name](HostContext&, const Arguments&) { return not_available(name); };
}

std::vector<CommandSpec> make_table() {
    std::vector<CommandSpec> table = {
        // The window, the menu and the launch document.
        {"show_message", Async, JsonBody, {{"message", K::Text}, {"kind", K::Text}}, {}},
        {"confirm_dialog", Async, JsonBody,
         {{"message", K::Text}, {"kind", K::Text}, {"okLabel", K::OptionalText}, {"cancelLabel", K::OptionalText}}, {}},
        {"zoom_step", Sync, JsonBody, {{"direction", K::Int32}}, {}},
        {"set_recent_files", Sync, JsonBody, {{"paths", K::TextList}}, {}},
        {"open_external", Sync, JsonBody, {{"url", K::Text}}, {}},
        {"take_launch_file", Sync, JsonBody, {}, take_launch_file_command},
        // Settings, the workspace and session documents.
        {"storage_info", Sync, JsonBody, {}, {}},
        {"read_settings", Sync, JsonBody, {}, {}},
        {"write_settings", Async, JsonBody, {{"settings", K::SettingsMap}}, {}},
        {"read_workspace", Sync, JsonBody, {}, {}},
        {"write_workspace", Async, JsonBody, {{"contents", K::Text}}, {}},
        {"set_aside_workspace", Sync, JsonBody, {}, {}},
        {"read_document", Sync, JsonBody, {{"path", K::Text}}, {}},
        {"save_document", Async, JsonBody, {{"path", K::Text}, {"contents", K::Text}}, {}},
        {"save_document_as", Async, JsonBody,
         {{"contents", K::Text}, {"suggestedName", K::Text}, {"directory", K::OptionalText}}, {}},
        {"save_document_version", Async, JsonBody,
         {{"path", K::Text}, {"fileName", K::Text}, {"contents", K::Text}}, {}},
        {"open_document_dialog", Async, JsonBody, {{"directories", K::OptionalTextList}}, {}},
        {"save_download", Async, RawBody, {}, {}},
        {"ask_unsaved_changes", Async, JsonBody, {{"name", K::Text}, {"action", K::Text}}, {}},
        // Project folders and assignments.
        {"open_project_file", Sync, JsonBody, {{"path", K::Text}}, {}},
        {"open_project_folder", Sync, JsonBody, {{"path", K::Text}}, {}},
        {"add_feedback_file", Async, RawBody, {}, {}},
        {"pick_feedback_files", Async, JsonBody,
         {{"project", K::Text}, {"assignment", K::OptionalText}, {"student", K::Text}}, {}},
        {"copy_starter_files", Async, JsonBody,
         {{"project", K::Text}, {"source", K::Text}, {"assignments", K::TextList}, {"files", K::TextList}}, {}},
        {"scan_starter_source", Async, JsonBody, {{"project", K::Text}, {"source", K::Text}}, {}},
        {"pick_starter_source", Async, JsonBody, {{"project", K::Text}}, {}},
        {"add_starter_files", Async, JsonBody, {{"project", K::Text}, {"kind", K::Text}}, {}},
        {"adopt_assignment_files", Async, JsonBody, {{"project", K::Text}}, {}},
        {"save_assignment_details", Async, JsonBody,
         {{"project", K::Text}, {"assignment", K::OptionalText}, {"details", K::AnyJson}}, {}},
        {"keep_project_file_version", Async, JsonBody, {{"project", K::Text}, {"path", K::Text}}, {}},
        {"tidy_plan", Async, JsonBody, {{"project", K::Text}}, {}},
        {"tidy_project", Async, JsonBody, {{"project", K::Text}}, {}},
        {"count_loose_files", Async, JsonBody, {{"project", K::Text}}, {}},
        {"import_into_project", Async, JsonBody, {{"project", K::Text}}, {}},
        {"save_to_assignment", Async, JsonBody,
         {{"project", K::Text}, {"assignment", K::Text}, {"kind", K::Text}, {"fileName", K::Text}, {"contents", K::Text}},
         {}},
        {"rename_assignment", Async, JsonBody,
         {{"project", K::Text}, {"assignment", K::Text}, {"info", K::AssignmentInfo}}, {}},
        {"update_assignments", Async, JsonBody, {{"project", K::Text}, {"updates", K::AssignmentUpdates}}, {}},
        {"update_assignment", Async, JsonBody,
         {{"project", K::Text}, {"assignment", K::Text}, {"info", K::AssignmentInfo}}, {}},
        {"create_assignment", Async, JsonBody, {{"project", K::Text}, {"info", K::AssignmentInfo}}, {}},
        {"delete_project_file", Async, JsonBody, {{"project", K::Text}, {"path", K::Text}}, {}},
        {"write_project_file", Async, JsonBody, {{"project", K::Text}, {"path", K::Text}, {"contents", K::Text}}, {}},
        {"save_to_project", Async, JsonBody,
         {{"project", K::Text}, {"kind", K::Text}, {"fileName", K::Text}, {"contents", K::Text}}, {}},
        {"read_project_file", Async, JsonBody, {{"path", K::Text}}, {}},
        {"make_project_folder", Async, JsonBody, {{"path", K::Text}}, {}},
        {"set_project_categories", Async, JsonBody, {{"project", K::Text}, {"categories", K::AnyJson}}, {}},
        {"create_project_folder", Async, JsonBody, {{"name", K::Text}}, {}},
        {"scan_project_folder", Async, JsonBody, {{"path", K::Text}}, {}},
        {"pick_project_folder", Async, JsonBody, {}, {}},
    };
    bind_window_commands(table);
    bind_storage_commands(table);
    bind_project_commands(table);
#ifdef SCOREHARBOUR_TEST_SEAMS
    add_native_test_seams(table);
    // Test builds only: echo the carrier's raw body and headers back.
    table.push_back({"test_echo_bytes", Async, RawBody, {}, [](HostContext&, const Arguments& args) -> CommandOutcome {
                         if (!args.is_raw()) return fail("Expected file contents");
                         return CommandAnswer{RawAnswer{args.body()}};
                     }});
    table.push_back({"test_request_close", Sync, JsonBody, {}, [](HostContext& context, const Arguments&) {
                         context.window.request_close();
                         return answer_null();
                     }});
    table.push_back({"test_echo_headers", Async, RawBody, {}, [](HostContext&, const Arguments& args) {
                         Json headers = Json::object();
                         for (const auto& [name, value] : args.headers())
                             if (name.starts_with("x-")) headers[name] = value;
                         return answer(headers);
                     }});
#endif
    for (auto& spec : table)
        if (!spec.handler) spec.handler = unavailable(spec.name);
    return table;
}

}  // namespace

void bind_handler(CommandTable& table, std::string_view name, CommandHandler handler) {
    for (auto& spec : table) {
        if (spec.name != name) continue;
        spec.handler = std::move(handler);
        return;
    }
    throw std::logic_error("no command " + std::string(name) + " to bind");
}

void bind_handlers(CommandTable& table, std::initializer_list<HandlerBinding> bindings) {
    for (const auto& binding : bindings) bind_handler(table, binding.name, binding.handler);
}

const std::vector<CommandSpec>& command_table() {
    static const std::vector<CommandSpec> table = make_table();
    return table;
}

const CommandSpec* find_command(std::span<const CommandSpec> table, std::string_view name) {
    for (const auto& spec : table)
        if (spec.name == name) return &spec;
    return nullptr;
}

CommandOutcome not_available(std::string_view command) {
    return fail("The command " + std::string(command) + " is not available in this build.");
}

}  // namespace scoreharbour
