/*
 * Holds the table of operations the page may call and answers whether one call is in it.
 * make_page_permissions copies the table into a sorted list bound to one window label.
 * is_operation_granted compares label and origin first, then looks the operation up by binary
 * search, which relies on that sorting.
 */
#include "config/page_permissions.h"

#include <algorithm>

namespace scoreharbour {

namespace {

// The facilities' default sets (the page calls almost none of them; they are
// listed so the grant reads as what it is) plus the four window operations
// the page needs: show, focus, set the title, destroy.
constexpr std::string_view granted[] = {
    "app:default_window_icon", "app:identifier", "app:name", "app:platform", "app:remove_listener",
    "app:register_listener", "app:version",
    "event:emit", "event:emit_to", "event:listen", "event:unlisten",
    "image:from_bytes", "image:from_path", "image:rgba", "image:size",
    "menu:append", "menu:create_default", "menu:get", "menu:insert", "menu:is_checked", "menu:is_enabled",
    "menu:items", "menu:new", "menu:popup", "menu:prepend", "menu:remove", "menu:remove_at",
    "menu:set_accelerator", "menu:set_as_app_menu", "menu:set_as_window_menu", "menu:set_checked",
    "menu:set_enabled", "menu:set_icon", "menu:set_text", "menu:text",
    "path:basename", "path:dirname", "path:extname", "path:is_absolute", "path:join", "path:normalize",
    "path:resolve", "path:resolve_directory",
    "resources:close",
    "tray:get_by_id", "tray:new", "tray:remove_by_id", "tray:set_icon", "tray:set_icon_as_template",
    "tray:set_menu", "tray:set_show_menu_on_left_click", "tray:set_temp_dir_path", "tray:set_title",
    "tray:set_tooltip", "tray:set_visible",
    "webview:get_all_webviews", "webview:webview_position", "webview:webview_size",
    "window:available_monitors", "window:current_monitor", "window:cursor_position", "window:get_all_windows",
    "window:inner_position", "window:inner_size", "window:internal_toggle_maximize", "window:is_closable",
    "window:is_decorated", "window:is_enabled", "window:is_focused", "window:is_fullscreen",
    "window:is_maximizable", "window:is_maximized", "window:is_minimizable", "window:is_minimized",
    "window:is_resizable", "window:is_visible", "window:monitor_from_point", "window:outer_position",
    "window:outer_size", "window:primary_monitor", "window:scale_factor", "window:theme", "window:title",
    // Added for the page's own needs.
    "window:destroy", "window:set_focus", "window:set_title", "window:show",
};

}  // namespace

PagePermissions make_page_permissions(std::string_view window_label) {
    PagePermissions permissions;
    permissions.window_label = std::string(window_label);
    permissions.operations.assign(std::begin(granted), std::end(granted));
    // The table is grouped for reading and is not in byte order: "app:remove_listener" stands
    // before "app:register_listener". Without this sort the binary search could miss granted
    // entries.
    std::sort(permissions.operations.begin(), permissions.operations.end());
    return permissions;
}

// Whatever is not listed is refused. The comparisons are exact and case-sensitive, and
// permissions.operations must be sorted, as make_page_permissions leaves it.
bool is_operation_granted(const PagePermissions& permissions, std::string_view window_label,
                          std::string_view origin, std::string_view app_origin, std::string_view operation) {
    if (window_label != permissions.window_label) return false;
    if (origin != app_origin) return false;
    return std::binary_search(permissions.operations.begin(), permissions.operations.end(), operation);
}

// The operation is quoted as it came, so "window:close" gives "window:close not allowed: the page
// has no permission for this operation".
std::string refused_operation_message(std::string_view operation) {
    return std::string(operation) + " not allowed: the page has no permission for this operation";
}

}  // namespace scoreharbour
