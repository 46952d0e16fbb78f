#pragma once

// The window menu as data: what the GTK layer builds, and what the tests
// compare against. Labels keep their "&" access keys; accelerators are in
// the "CmdOrCtrl+Shift+S" notation.

#include <string>
#include <string_view>
#include <vector>

namespace scoreharbour {

enum class MenuEntryKind { Item, Separator, Submenu, Edit };

// The system's own editing items, acting on the web view's focused text.
enum class EditAction { Undo, Redo, Cut, Copy, Paste, SelectAll };

struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::Item;
    std::string id;  // empty for separators and submenus without a fixed id
    std::string label;
    std::string accelerator;  // empty: none
    std::vector<std::string> more_accelerators;  // also bound, never shown
    bool enabled = true;
    EditAction edit_action = EditAction::Undo;  // Edit entries only
    std::vector<MenuEntry> children;            // Submenu entries only

    bool operator==(const MenuEntry&) const = default;
};

// The View menu's page items are this prefix and the page id; the pages,
// their labels and keys come from config/pages.json.
inline constexpr std::string_view view_page_prefix = "view.tab.";

inline constexpr std::string_view recent_submenu_id = "file.recent";

// The whole menu: File, Edit, View and Help, with "Open &Recent" holding its
// placeholder.
std::vector<MenuEntry> window_menu();

// What "Open &Recent" holds for these paths, in order.
std::vector<MenuEntry> recent_menu_entries(const std::vector<std::string>& paths);

// "&<n> <name>" for the first nine, the name alone after; "&" in the name doubled.
std::string recent_file_label(std::string_view path, std::size_t index);

// The last component of a path, or the whole path when it has none.
std::string recent_file_name(std::string_view path);

}  // namespace scoreharbour
