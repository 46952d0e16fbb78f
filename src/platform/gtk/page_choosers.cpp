// The page's own file choosers (a file field's "Browse"): left to the
// engine, they open on the desktop's recent files. They open where the
// host's choosers do instead, and the folder picked from is remembered for
// the next one.

#include <string>
#include <vector>

#include "dialogs/accept_filter_name.h"
#include "platform/gtk/gtk_host_state.h"

namespace scoreharbour::gtk {

namespace {

struct PageChoice {
    State* state;
    WebKitFileChooserRequest* request;  // one reference, held until answered
};

void on_page_chooser_response(GtkNativeDialog* native, int response, gpointer data) {
    auto* choice = static_cast<PageChoice*>(data);
    GSList* names = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(native)) : nullptr;
    if (names) {
        std::vector<const char*> files;
        for (GSList* node = names; node; node = node->next) files.push_back(static_cast<const char*>(node->data));
        files.push_back(nullptr);
        webkit_file_chooser_request_select_files(choice->request, files.data());
        if (choice->state->hooks.file_chosen) choice->state->hooks.file_chosen(files.front());
        g_slist_free_full(names, g_free);
    } else {
        webkit_file_chooser_request_cancel(choice->request);
    }
    g_object_unref(choice->request);
    delete choice;
    g_object_unref(native);
}

// What the page's file field accepts: its media types and the patterns of
// its extensions, as the engine put them into the filter.
std::vector<std::string> accepted_by(WebKitFileChooserRequest* request, GtkFileFilter* filter) {
    std::vector<std::string> accepted;
    if (const gchar* const* types = webkit_file_chooser_request_get_mime_types(request))
        for (const gchar* const* type = types; *type; ++type) accepted.emplace_back(*type);
    // Serialised as (sa(us)): its name, then (0 pattern | 1 media type, text);
    // the engine's filter has no name yet, and a name is needed for that.
    gtk_file_filter_set_name(filter, "");
    GVariant* described = g_variant_ref_sink(gtk_file_filter_to_gvariant(filter));
    GVariantIter* rules = nullptr;
    const gchar* name = nullptr;
    g_variant_get(described, "(&sa(us))", &name, &rules);
    guint32 kind = 0;
    const gchar* text = nullptr;
    while (g_variant_iter_loop(rules, "(u&s)", &kind, &text)) accepted.emplace_back(text);
    g_variant_iter_free(rules);
    g_variant_unref(described);
    return accepted;
}

gboolean on_run_file_chooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data) {
    auto* state = static_cast<State*>(data);
    const bool multiple = webkit_file_chooser_request_get_select_multiple(request);
    GtkFileChooserNative* native = gtk_file_chooser_native_new(multiple ? "Select Files" : "Select File", state->window,
                                                               GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
    auto* chooser = GTK_FILE_CHOOSER(native);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request)) {
        // Named after what the field takes, not left "Untitled filter".
        gtk_file_filter_set_name(filter, accept_filter_name(accepted_by(request, filter)).c_str());
        gtk_file_chooser_add_filter(chooser, filter);
        gtk_file_chooser_set_filter(chooser, filter);
    }
    if (state->hooks.chooser_start_folder)
        if (auto folder = state->hooks.chooser_start_folder()) gtk_file_chooser_set_current_folder(chooser, folder->c_str());
    auto* choice = new PageChoice{state, WEBKIT_FILE_CHOOSER_REQUEST(g_object_ref(request))};
    g_signal_connect(native, "response", G_CALLBACK(on_page_chooser_response), choice);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
    return TRUE;
}

}  // namespace

void watch_page_choosers(State& state, WebKitWebView* view) {
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(on_run_file_chooser), &state);
}

}  // namespace scoreharbour::gtk
