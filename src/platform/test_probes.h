#pragma once

// Test builds only: what the end-to-end tests may ask of the native layer
// beyond the page's own commands. The GTK classes implement these; the test
// commands reach them by casting the context's interfaces.

#ifdef SCOREHARBOUR_TEST_SEAMS

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace scoreharbour::platform {

class MenuProbe {
public:
    virtual ~MenuProbe() = default;
    // The menu as built: labels, ids, accelerators, enabled flags, submenus.
    virtual nlohmann::json describe_menu() const = 0;
    // Activates an item as a click does; false when there is none.
    virtual bool activate_menu_item(std::string_view id) = 0;
};

class WindowProbe {
public:
    virtual ~WindowProbe() = default;
    // Size, position, maximised, full screen, decorated, the web view's zoom,
    // how many of the page's full garbage collections were answered and what
    // the collector lacks (its module's file, the engine parts it went
    // without, the line said about it).
    virtual nlohmann::json describe_window() const = 0;
    // Moves and resizes the window as the user would.
    virtual void place_window(int x, int y, int width, int height) = 0;
    // Asks the window manager to maximise the window, or to give it its size back.
    virtual void set_maximized(bool maximized) = 0;
};

}  // namespace scoreharbour::platform

#endif
