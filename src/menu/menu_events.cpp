/*
 * Carries out the menu items the host owns and passes the remaining ids to the page as a "menu"
 * event. handle_menu_event compares the id with fixed strings and returns at the first match, so
 * an id must be spelled the same here and in the menu model. The zoom items go through step_zoom,
 * which the zoom_step command also calls, and both About and Open Data Folder start from
 * data_folder(context.folders).
 */
#include "menu/menu_events.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "storage/data_folder.h"
#include "storage/file_utils.h"

namespace scoreharbour {

platform::AboutRequest about_box(const AppConfig& config, const Result<std::filesystem::path>& folder) {
    // A failed folder lookup still gives a complete box, with a general phrase in place of the
    // path.
    std::string where = folder ? path_text(*folder) : "the ScoreHarbour folder of your Documents folder";
    platform::AboutRequest request;
    request.title = "About " + config.name;
    request.name = config.name;
    request.version = config.version_text;
    request.description = "Grading and rubric-creation tools for educators.";
    request.data_folder_line = "Your work is saved in " + where + " on this computer.";
    request.licence = config.name +
                      " shows its interface and reports in the Inter typeface, copyright The Inter Project Authors, "
                      "used under the SIL Open Font License, Version 1.1.";
    return request;
}

Status open_data_folder(HostContext& context) {
    auto folder = data_folder(context.folders);
    if (!folder) return folder.failure();
    std::error_code error;
    // A folder that already exists is not an error here, so repeated openings work too.
    std::filesystem::create_directories(*folder, error);
    if (error) return fail(system_cause(error));
    return context.opener.open_path(*folder);
}

void step_zoom(HostContext& context, int direction) {
    if (!context.window.exists()) return;
    // The callback runs while Zoom holds its non-recursive mutex, so nothing in it may call back
    // into context.zoom. From 1.0, direction 1 sets and emits 1.1.
    context.zoom.step(direction, [&context](double factor) {
        context.window.set_zoom(factor);
        context.events.emit("zoom-changed", factor);
    });
}

void handle_menu_event(HostContext& context, std::string_view id) {
    if (!context.window.exists()) return;
    if (id == "file.exit") {
        context.window.request_close();
        return;
    }
    if (id == "help.about") {
        context.dialogs.about(about_box(context.config, data_folder(context.folders)));
        return;
    }
    if (id == "view.zoomIn") return step_zoom(context, 1);
    if (id == "view.zoomOut") return step_zoom(context, -1);
    if (id == "view.zoomReset") return step_zoom(context, 0);
    if (id == "view.fullscreen") {
        context.window.toggle_fullscreen();
        return;
    }
    if (id == "file.dataFolder") {
        // No file manager, no Documents folder: the user is not told; there
        // is no log to write "Could not open data folder: {}" to.
        (void)open_data_folder(context);
        return;
    }
    context.events.emit("menu", std::string(id));
}

}  // namespace scoreharbour
