/*
 * Builds the window menu as a tree of plain MenuEntry values, with no toolkit calls. Small
 * builders fill in one kind of entry each, the four menu functions nest them, and window_menu
 * returns the result in display order. The entries under "Open &Recent" come from
 * recent_menu_entries, which turns paths into numbered labels and is used here with an empty list
 * to get the placeholder. Labels are written in "&" notation, so text that comes from file names
 * has its ampersands doubled first.
 */
#include "menu/menu_model.h"

#include "generated/page_list.h"

namespace scoreharbour {

namespace {

// Kind and enabled keep their MenuEntry defaults, Item and true; a caller that wants a disabled
// entry clears the flag afterwards, as recent_menu_entries does.
MenuEntry item(std::string id, std::string label, std::string accelerator = {}) {
    MenuEntry entry;
    entry.id = std::move(id);
    entry.label = std::move(label);
    entry.accelerator = std::move(accelerator);
    return entry;
}

MenuEntry with_more_keys(MenuEntry entry, std::vector<std::string> accelerators) {
    entry.more_accelerators = std::move(accelerators);
    return entry;
}

MenuEntry separator() {
    MenuEntry entry;
    entry.kind = MenuEntryKind::Separator;
    return entry;
}

MenuEntry submenu(std::string id, std::string label, std::vector<MenuEntry> children) {
    MenuEntry entry;
    entry.kind = MenuEntryKind::Submenu;
    entry.id = std::move(id);
    entry.label = std::move(label);
    entry.children = std::move(children);
    return entry;
}

// Leaves the id empty: the entry is identified by its edit_action instead.
MenuEntry edit(EditAction action, std::string label, std::string accelerator) {
    MenuEntry entry;
    entry.kind = MenuEntryKind::Edit;
    entry.edit_action = action;
    entry.label = std::move(label);
    entry.accelerator = std::move(accelerator);
    return entry;
}

// Of these ids, handle_menu_event acts on "file.dataFolder" and "file.exit" itself; the others
// fall through to the page, so renaming one means changing its receiver as well.
MenuEntry file_menu() {
    return submenu("file", "&File",
                   {
                       item("file.new", "&New Grading Session", "CmdOrCtrl+N"),
                       item("file.open", "&Open\u2026", "CmdOrCtrl+O"),
                       submenu(std::string(recent_submenu_id), "Open &Recent", recent_menu_entries({})),
                       separator(),
                       item("file.newProject", "New &Project Folder\u2026"),
                       item("file.setProject", "Set Pro&ject\u2026"),
                       item("file.start", "S&tart Screen\u2026"),
                       separator(),
                       item("file.save", "&Save", "CmdOrCtrl+S"),
                       item("file.saveAs", "Save &As\u2026", "CmdOrCtrl+Shift+S"),
                       item("file.autosave", "A&utosave\u2026"),
                       separator(),
                       item("file.importJson", "&Import Session (JSON)\u2026", "CmdOrCtrl+I"),
                       item("file.exportJson", "&Export Session (JSON)\u2026", "CmdOrCtrl+E"),
                       separator(),
                       item("file.dataFolder", "Open &Data Folder"),
                       separator(),
                       item("file.exit", "E&xit"),
                   });
}

MenuEntry edit_menu() {
    return submenu({}, "&Edit",
                   {
                       edit(EditAction::Undo, "Undo", "CmdOrCtrl+Z"),
                       edit(EditAction::Redo, "Redo", "CmdOrCtrl+Shift+Z"),
                       separator(),
                       edit(EditAction::Cut, "Cu&t", "CmdOrCtrl+X"),
                       edit(EditAction::Copy, "&Copy", "CmdOrCtrl+C"),
                       edit(EditAction::Paste, "&Paste", "CmdOrCtrl+V"),
                       separator(),
                       edit(EditAction::SelectAll, "Select &All", "CmdOrCtrl+A"),
                   });
}

MenuEntry view_menu() {
    std::vector<MenuEntry> items;
    for (const PageListEntry& page : PAGE_LIST) {
        // The prefix keeps page ids apart from the host's own "view." ids: a page "x" becomes
        // "view.tab.x", which matches no case in handle_menu_event and so reaches the page.
        items.push_back(item(std::string(view_page_prefix) + std::string(page.id), std::string(page.menu_label), std::string(page.accelerator)));
        // Home stands apart from the grouped pages.
        if (page.group.empty()) items.push_back(separator());
    }
    items.push_back(separator());
    // Ctrl + "+" and the keypad's keys too, as elsewhere on the desktop.
    items.push_back(
        with_more_keys(item("view.zoomIn", "Zoom &In", "CmdOrCtrl+="), {"CmdOrCtrl+Plus", "CmdOrCtrl+numadd"}));
    items.push_back(with_more_keys(item("view.zoomOut", "Zoom &Out", "CmdOrCtrl+-"), {"CmdOrCtrl+numsub"}));
    items.push_back(with_more_keys(item("view.zoomReset", "&Actual Size", "CmdOrCtrl+0"), {"CmdOrCtrl+num0"}));
    items.push_back(separator());
    items.push_back(item("view.fullscreen", "&Full Screen", "F11"));
    return submenu({}, "&View", std::move(items));
}

MenuEntry help_menu() {
    return submenu({}, "&Help",
                   {
                       item("help.guide", "ScoreHarbour &Help", "F1"),
                       item("help.tour", "Take the &Tour"),
                       separator(),
                       item("help.about", "&About ScoreHarbour"),
                   });
}

// Undone by mnemonic_label, which reads "&&" as one literal "&"; without the doubling, "R&D" would
// lose its ampersand and make D an access key.
std::string double_ampersands(std::string_view text) {
    std::string doubled;
    for (char c : text) {
        doubled += c;
        if (c == '&') doubled += '&';
    }
    return doubled;
}

}  // namespace

std::vector<MenuEntry> window_menu() { return {file_menu(), edit_menu(), view_menu(), help_menu()}; }

// Works on the text alone and never touches the disk, so a path to a deleted file still gets a
// name.
std::string recent_file_name(std::string_view path) {
    std::string_view rest = path;
    // Trailing separators and "." components name no file of their own.
    for (;;) {
        // The size check keeps the root "/" whole. Each pass removes one ending: "/a/b/./" becomes
        // "/a/b/.", then "/a/b", and the name is "b".
        if (rest.size() > 1 && rest.ends_with('/')) {
            rest.remove_suffix(1);
        } else if (rest.ends_with("/.")) {
            rest.remove_suffix(2);
        } else {
            break;
        }
    }
    auto slash = rest.rfind('/');
    std::string_view name = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
    // Nothing usable is left for "/", "/." or "..", so the path as given is shown rather than an
    // empty or misleading label.
    if (name.empty() || name == "." || name == "..") return std::string(path);
    return std::string(name);
}

// The index counts from 0 but the label from 1: "/x/R&D.json" at index 0 gives "&1 R&&D.json".
std::string recent_file_label(std::string_view path, std::size_t index) {
    std::string name = double_ampersands(recent_file_name(path));
    // Access keys are single characters, so the numbering stops at 9; index 9 and later show the
    // bare name.
    if (index < 9) return "&" + std::to_string(index + 1) + " " + name;
    return name;
}

std::vector<MenuEntry> recent_menu_entries(const std::vector<std::string>& paths) {
    std::vector<MenuEntry> entries;
    // The placeholder is disabled, and no Clear item follows it because there is nothing to clear.
    if (paths.empty()) {
        MenuEntry none = item("file.recent.none", "No recent files");
        none.enabled = false;
        entries.push_back(std::move(none));
        return entries;
    }
    // The id carries the position, not the path, so whoever receives "file.recent.2" must look it
    // up in the same list, in the same order.
    for (std::size_t i = 0; i < paths.size(); ++i)
        entries.push_back(item("file.recent." + std::to_string(i), recent_file_label(paths[i], i)));
    entries.push_back(separator());
    entries.push_back(item("file.recent.clear", "&Clear Recent Files"));
    return entries;
}

}  // namespace scoreharbour
