#pragma once

// The window menu as GTK widgets: a menu bar whose items report their ids,
// accelerators in the window's accelerator group, and "Open Recent" rebuilt
// on request.

#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "menu/menu_model.h"
#include "platform/desktop.h"
#include "platform/test_probes.h"

namespace scoreharbour::gtk {

class GtkWindowMenu final : public platform::WindowMenu
#ifdef SCOREHARBOUR_TEST_SEAMS
    ,
                            public platform::MenuProbe
#endif
{
public:
    using ActivateHandler = std::function<void(const std::string& id)>;

    // Builds the menu bar for `window`; the Edit items act on `view`'s focused
    // text. Returns the bar for the caller to place.
    GtkWidget* build(GtkWindow* window, WebKitWebView* view, ActivateHandler on_activate);

    void set_recent_files(const std::vector<std::string>& paths) override;

#ifdef SCOREHARBOUR_TEST_SEAMS
    nlohmann::json describe_menu() const override;
    bool activate_menu_item(std::string_view id) override;
#endif

    // Signal plumbing.
    void activated(const char* id);
    void edit(EditAction action);
    void forget_widgets();

private:
    void append_entries(GtkWidget* menu, const std::vector<MenuEntry>& entries);
    GtkWidget* make_entry(const MenuEntry& entry);

    GtkWidget* bar_ = nullptr;
    GtkWidget* recent_menu_ = nullptr;
    GtkAccelGroup* accelerators_ = nullptr;
    WebKitWebView* view_ = nullptr;
    ActivateHandler on_activate_;
};

}  // namespace scoreharbour::gtk
