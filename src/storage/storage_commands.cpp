/*
 * Connects the storage commands of the command table to the stores for settings and the workspace.
 * Each handler asks for its path from the folders in the context, calls the store, and turns the
 * first failure into its outcome. The handlers keep no state between calls, so the files are the
 * only thing they share.
 */
#include "storage/storage_commands.h"

#include "files/raw_body.h"
#include "storage/clock.h"
#include "storage/data_folder.h"
#include "storage/file_utils.h"
#include "storage/settings_store.h"
#include "storage/workspace_store.h"

namespace scoreharbour {

namespace {

// Only composes paths for the answer; none of the three files or folders is read here.
CommandOutcome storage_info_command(HostContext& context, const Arguments&) {
    auto data = data_folder(context.folders);
    if (!data) return data.failure();
    auto workspace = workspace_file_path(context.folders);
    if (!workspace) return workspace.failure();
    auto settings = settings_file_path(context.folders);
    if (!settings) return settings.failure();
    return answer(OrderedJson{{"dataDir", path_text(*data)},
                              {"workspaceFile", path_text(*workspace)},
                              {"settingsFile", path_text(*settings)}});
}

CommandOutcome read_settings_command(HostContext& context, const Arguments&) {
    auto file = settings_file_path(context.folders);
    if (!file) return file.failure();
    auto settings = read_settings_file(*file);
    if (!settings) return settings.failure();
    Json object = Json::object();
    // The map is local and ends with this call, so its values are moved instead of copied.
    for (auto& [key, value] : *settings) object[key] = std::move(value);
    return answer(std::move(object));
}

CommandOutcome write_settings_command(HostContext& context, const Arguments& args) {
    SettingsMap settings;
    // `get<std::string>` throws for a value of another kind, so this relies on the `text_map`
    // declared for the argument in the table below.
    for (const auto& [key, value] : args.value("settings").items()) settings[key] = value.get<std::string>();
    auto file = settings_file_path(context.folders);
    if (!file) return file.failure();
    if (auto written = write_settings_file(*file, settings); !written) return written.failure();
    return answer_null();
}

CommandOutcome read_workspace_command(HostContext& context, const Arguments&) {
    auto file = workspace_file_path(context.folders);
    if (!file) return file.failure();
    auto text = read_workspace_file(*file);
    if (!text) return text.failure();
    // No workspace file is answered with null, which keeps "nothing saved yet" apart from a failed
    // read.
    if (!*text) return answer_null();
    return answer(std::move(**text));
}

// The session's text is the request body itself: as a JSON argument a large
// class's whole text was escaped, and copied once more, on every autosave.
CommandOutcome write_workspace_command(HostContext& context, const Arguments& args) {
    if (!args.is_raw()) return fail(std::string(expected_file_contents_message));
    // A view into the request body, not a copy, so it is valid only as long as `args` keeps that
    // body.
    std::string_view contents = bytes_text(args.body());
    // Checked before anything is written, so a refused session leaves the stored one as it was.
    if (auto checked = check_session_data(contents); !checked) return checked.failure();
    auto file = workspace_file_path(context.folders);
    if (!file) return file.failure();
    if (auto written = write_atomically(*file, contents); !written) return written.failure();
    return answer_null();
}

CommandOutcome set_aside_workspace_command(HostContext& context, const Arguments&) {
    auto file = workspace_file_path(context.folders);
    if (!file) return file.failure();
    // The current time in seconds is passed in, so the store's function does not read the clock
    // for it.
    if (auto moved = set_aside_workspace_file(*file, seconds_since_epoch()); !moved) return moved.failure();
    return answer_null();
}

}  // namespace

// Appends to the table and leaves the entries already there in place. The name, the declared
// arguments and the handler of a command must be changed together, since the handlers fetch
// arguments by name.
void add_storage_commands(CommandTable& table) {
    using namespace declare;
    // `write_workspace` alone is declared `RawBody`, matching the `is_raw` test in its handler.
    // The two commands that write whole contents are `Async`, the others `Sync`.
    table.insert(table.end(), {
        {"storage_info", Sync, JsonBody, {}, storage_info_command},
        {"read_settings", Sync, JsonBody, {}, read_settings_command},
        {"write_settings", Async, JsonBody, {{"settings", arg::text_map}}, write_settings_command},
        {"read_workspace", Sync, JsonBody, {}, read_workspace_command},
        {"write_workspace", Async, RawBody, {}, write_workspace_command},
        {"set_aside_workspace", Sync, JsonBody, {}, set_aside_workspace_command},
    });
}

}  // namespace scoreharbour
