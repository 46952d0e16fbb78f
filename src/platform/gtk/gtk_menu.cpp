/*
 * Turns the menu model into a GTK menu bar and routes each activation either to the owner's
 * handler, by id, or to the web view as an editing command. Building recurses: entries become
 * items, and a submenu's children go through the same two methods. Items carry their id or edit
 * action as object data, which the signal handlers read back and the test probe uses to describe
 * and find items. When the bar is destroyed the widget pointers are cleared, and later calls that
 * need them do nothing.
 */
#include "platform/gtk/gtk_menu.h"

#include <nlohmann/json.hpp>

#include "menu/menu_notation.h"

namespace scoreharbour::gtk {

namespace {

constexpr const char* id_key = "scoreharbour-menu-id";
constexpr const char* edit_key = "scoreharbour-edit-action";

const char* editing_command(EditAction action) {
    switch (action) {
    case EditAction::Undo: return WEBKIT_EDITING_COMMAND_UNDO;
    case EditAction::Redo: return WEBKIT_EDITING_COMMAND_REDO;
    case EditAction::Cut: return WEBKIT_EDITING_COMMAND_CUT;
    case EditAction::Copy: return WEBKIT_EDITING_COMMAND_COPY;
    case EditAction::Paste: return WEBKIT_EDITING_COMMAND_PASTE;
    case EditAction::SelectAll: return WEBKIT_EDITING_COMMAND_SELECT_ALL;
    }
    // Reached by a value that has no case above; copying leaves the page's text unchanged.
    return WEBKIT_EDITING_COMMAND_COPY;
}

// An item that was given no id stays silent when activated.
void on_item_activated(GtkMenuItem* item, gpointer data) {
    auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), id_key));
    if (id) static_cast<GtkWindowMenu*>(data)->activated(id);
}

void on_edit_activated(GtkMenuItem* item, gpointer data) {
    // Absent data reads as 0, which is why stored actions start at 1 and are shifted back here.
    int action = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), edit_key));
    if (action > 0) static_cast<GtkWindowMenu*>(data)->edit(static_cast<EditAction>(action - 1));
}

void on_bar_destroyed(GtkWidget*, gpointer data) { static_cast<GtkWindowMenu*>(data)->forget_widgets(); }

void set_id(GtkWidget* item, const std::string& id) {
    // The item owns its own copy of the id and frees it when it goes, so the menu entry it came
    // from need not outlive it.
    if (!id.empty()) g_object_set_data_full(G_OBJECT(item), id_key, g_strdup(id.c_str()), g_free);
}

}  // namespace

GtkWidget* GtkWindowMenu::build(GtkWindow* window, WebKitWebView* view, ActivateHandler on_activate) {
    view_ = view;
    on_activate_ = std::move(on_activate);
    // Must exist before the entries are appended, because the items register their keys in this
    // group.
    accelerators_ = gtk_accel_group_new();
    gtk_window_add_accel_group(window, accelerators_);
    g_object_unref(accelerators_);  // the window keeps it
    bar_ = gtk_menu_bar_new();
    append_entries(bar_, window_menu());
    // The signal handlers hold a plain pointer to this object, so it must outlive the bar and its
    // items.
    g_signal_connect(bar_, "destroy", G_CALLBACK(on_bar_destroyed), this);
    gtk_widget_show_all(bar_);
    return bar_;
}

void GtkWindowMenu::append_entries(GtkWidget* menu, const std::vector<MenuEntry>& entries) {
    for (const auto& entry : entries) gtk_menu_shell_append(GTK_MENU_SHELL(menu), make_entry(entry));
}

GtkWidget* GtkWindowMenu::make_entry(const MenuEntry& entry) {
    if (entry.kind == MenuEntryKind::Separator) return gtk_separator_menu_item_new();

    GtkWidget* item = gtk_menu_item_new_with_mnemonic(mnemonic_label(entry.label).c_str());
    set_id(item, entry.id);
    gtk_widget_set_sensitive(item, entry.enabled);

    if (entry.kind == MenuEntryKind::Submenu) {
        GtkWidget* submenu = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(submenu), accelerators_);
        append_entries(submenu, entry.children);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
        // Kept so that a new list of recent files can replace this submenu's items without
        // rebuilding the bar.
        if (entry.id == recent_submenu_id) recent_menu_ = submenu;
        return item;
    }

    // The key stays 0 when the entry has no accelerator or its notation cannot be parsed, and the
    // item then gets none.
    guint key = 0;
    GdkModifierType modifiers{};
    std::string notation = accelerator_notation(entry.accelerator);
    if (!notation.empty()) gtk_accelerator_parse(notation.c_str(), &key, &modifiers);

    if (entry.kind == MenuEntryKind::Edit) {
        // Stored one higher than its value, so that the first action differs from no action: value
        // 0 is stored as 1 and read back as 1 - 1 = 0.
        g_object_set_data(G_OBJECT(item), edit_key, GINT_TO_POINTER(static_cast<int>(entry.edit_action) + 1));
        g_signal_connect(item, "activate", G_CALLBACK(on_edit_activated), this);
        // Shown, not bound: the keys stay with the page's own editors, and
        // the web view handles them in its text fields itself.
        if (key != 0)
            gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), key, modifiers);
        return item;
    }

    g_signal_connect(item, "activate", G_CALLBACK(on_item_activated), this);
    if (key != 0) gtk_widget_add_accelerator(item, "activate", accelerators_, key, modifiers, GTK_ACCEL_VISIBLE);
    // Further accelerators activate the item as well, but without the visible flag the label shows
    // only the main one.
    for (const auto& more : entry.more_accelerators) {
        guint more_key = 0;
        GdkModifierType more_modifiers{};
        gtk_accelerator_parse(accelerator_notation(more).c_str(), &more_key, &more_modifiers);
        if (more_key != 0) gtk_widget_add_accelerator(item, "activate", accelerators_, more_key, more_modifiers, GTK_ACCEL_LOCKED);
    }
    return item;
}

void GtkWindowMenu::set_recent_files(const std::vector<std::string>& paths) {
    if (!recent_menu_) return;  // no menu: nothing to refill
    GList* children = gtk_container_get_children(GTK_CONTAINER(recent_menu_));
    // Destroying an item takes it out of the menu; the loop stays valid because it walks a
    // separate list that GTK made for the caller.
    for (GList* node = children; node; node = node->next) gtk_widget_destroy(GTK_WIDGET(node->data));
    g_list_free(children);
    append_entries(recent_menu_, recent_menu_entries(paths));
    // The bar's own show call reached only the items of that time, so the new ones must be shown
    // here.
    gtk_widget_show_all(recent_menu_);
}

void GtkWindowMenu::activated(const char* id) {
    if (on_activate_) on_activate_(id);
}

void GtkWindowMenu::edit(EditAction action) {
    if (view_) webkit_web_view_execute_editing_command(view_, editing_command(action));
}

// Runs from the bar's "destroy" signal. Afterwards refilling the recent files and editing return
// without touching a widget.
void GtkWindowMenu::forget_widgets() {
    bar_ = nullptr;
    recent_menu_ = nullptr;
    view_ = nullptr;
}

#ifdef SCOREHARBOUR_TEST_SEAMS

namespace {

// Indexed by the stored action minus one, so the order must follow the values of EditAction.
constexpr const char* edit_names[] = {"undo", "redo", "cut", "copy", "paste", "selectAll"};

// Modifiers come in a fixed order and the key in lower case, so equal accelerators give equal
// text: Shift, Control and Z read "<Control><Shift>z".
std::string accelerator_text(guint key, GdkModifierType modifiers) {
    std::string text;
    if (modifiers & GDK_CONTROL_MASK) text += "<Control>";
    if (modifiers & GDK_SHIFT_MASK) text += "<Shift>";
    if (modifiers & GDK_MOD1_MASK) text += "<Alt>";
    const char* name = gdk_keyval_name(gdk_keyval_to_lower(key));
    return text + (name ? name : "");
}

// Matches by identity, to find the key entry that belongs to one particular closure.
gboolean same_closure(GtkAccelKey*, GClosure* closure, gpointer data) { return closure == data; }

// The accelerator that really activates the item, if any.
std::string bound_accelerator(GtkWidget* item) {
    std::string text;
    GList* closures = gtk_widget_list_accel_closures(item);
    // Closures without a group or a key are passed over, and the first that yields text ends the
    // search.
    for (GList* node = closures; node && text.empty(); node = node->next) {
        auto* closure = static_cast<GClosure*>(node->data);
        GtkAccelGroup* group = gtk_accel_group_from_accel_closure(closure);
        if (!group) continue;
        GtkAccelKey* key = gtk_accel_group_find(group, same_closure, closure);
        if (key && key->accel_key != 0) text = accelerator_text(key->accel_key, key->accel_mods);
    }
    g_list_free(closures);
    return text;
}

// Declared ahead because items and shells describe each other recursively.
nlohmann::json describe_shell(GtkWidget* shell);

nlohmann::json describe_item(GtkWidget* item) {
    if (GTK_IS_SEPARATOR_MENU_ITEM(item)) return {{"separator", true}};
    nlohmann::json entry = nlohmann::json::object();
    const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
    entry["label"] = label ? label : "";
    entry["enabled"] = static_cast<bool>(gtk_widget_get_sensitive(item));
    if (auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), id_key))) entry["id"] = id;
    int action = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), edit_key));
    if (action > 0) entry["edit"] = edit_names[action - 1];
    if (GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item))) {
        entry["children"] = describe_shell(submenu);
        // A submenu's title is described by its children and carries no accelerator fields.
        return entry;
    }
    std::string bound = bound_accelerator(item);
    std::string shown;
    guint key = 0;
    GdkModifierType modifiers{};
    gtk_accel_label_get_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), &key, &modifiers);
    if (key != 0) shown = accelerator_text(key, modifiers);
    // The binding wins over the label. An Edit item has only the label's key, so it reports that
    // text with "bound" false.
    entry["accelerator"] = bound.empty() ? shown : bound;
    entry["bound"] = !bound.empty();
    return entry;
}

nlohmann::json describe_shell(GtkWidget* shell) {
    nlohmann::json entries = nlohmann::json::array();
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* node = children; node; node = node->next) entries.push_back(describe_item(GTK_WIDGET(node->data)));
    g_list_free(children);
    return entries;
}

// Searches depth first and returns the first match or null. A submenu's own title never matches,
// only the items in it. Edit items are addressed by name, such as "edit:undo", the others by their
// id.
GtkWidget* find_item(GtkWidget* shell, std::string_view wanted) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
    GtkWidget* found = nullptr;
    for (GList* node = children; node && !found; node = node->next) {
        GtkWidget* item = GTK_WIDGET(node->data);
        if (GTK_IS_SEPARATOR_MENU_ITEM(item)) continue;
        auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), id_key));
        int action = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), edit_key));
        GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item));
        if (!submenu && id && wanted == id) found = item;
        if (!submenu && action > 0 && wanted == std::string("edit:") + edit_names[action - 1]) found = item;
        if (!found && submenu) found = find_item(submenu, wanted);
    }
    g_list_free(children);
    return found;
}

}  // namespace

nlohmann::json GtkWindowMenu::describe_menu() const {
    if (!bar_) return nullptr;
    return describe_shell(bar_);
}

bool GtkWindowMenu::activate_menu_item(std::string_view id) {
    if (!bar_) return false;
    GtkWidget* item = find_item(bar_, id);
    // A disabled item is refused, as a user could not choose it either.
    if (!item || !gtk_widget_get_sensitive(item)) return false;
    // Emits the same "activate" signal as a click, so the normal handlers run.
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    return true;
}

#endif

}  // namespace scoreharbour::gtk
