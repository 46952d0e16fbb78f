#pragma once

// What happens when a window-menu item is activated, by click, access key
// or accelerator. Main thread only.

#include <filesystem>
#include <string>
#include <string_view>

#include "lib/host_context.h"

namespace scoreharbour {

// The host carries out exit, About, the zoom items, full screen and Open
// Data Folder; every other id reaches the page as the event "menu". Nothing
// happens while the window "main" does not exist.
void handle_menu_event(HostContext& context, std::string_view id);

// One zoom step (only the sign of `direction` counts), applied to the web
// view and sent as "zoom-changed"; nothing while the window does not exist.
void step_zoom(HostContext& context, int direction);

// Creates the data folder and hands it to the system's opener.
Status open_data_folder(HostContext& context);

// The About box: its title, its lines (one naming the data folder) and the licence.
platform::AboutRequest about_box(const AppConfig& config, const Result<std::filesystem::path>& folder);

}  // namespace scoreharbour
