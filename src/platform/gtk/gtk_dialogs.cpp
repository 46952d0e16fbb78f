/*
 * Shows message boxes, the about box and file choosers, and brings the user's answer back to the
 * caller. Calls that need an answer go through ask(), which posts the opening of the box to the
 * main thread and blocks the calling thread on a future until a GTK signal handler delivers the
 * value. message_without_waiting() and about() open their box and return without an answer. The
 * handler state for boxes and choosers lives on the heap and is freed by the signal handlers, so
 * the main loop has to be running for an answer to arrive.
 */
#include "platform/gtk/gtk_dialogs.h"

#include <future>
#include <memory>

#include "dialogs/file_choice.h"
#include "menu/menu_notation.h"
#include "platform/gtk/gtk_icon.h"

namespace scoreharbour::gtk {

namespace {

using platform::PickedEntry;

GtkMessageType message_type(platform::MessageKind kind) {
    // There is no default case, so a compiler can warn when a new kind is not handled; Info takes
    // the return below.
    switch (kind) {
    case platform::MessageKind::Warning: return GTK_MESSAGE_WARNING;
    case platform::MessageKind::Error: return GTK_MESSAGE_ERROR;
    case platform::MessageKind::Info: break;
    }
    return GTK_MESSAGE_INFO;
}

// Calls its handler exactly once: with the response, or with
// GTK_RESPONSE_DELETE_EVENT when the box goes without one.
struct ResponseOnce {
    std::function<void(int)> handler;
    bool answered = false;

    void give(int response) {
        if (answered) return;
        // Set before the handler runs, so a call to give() from inside the handler is ignored.
        answered = true;
        handler(response);
    }
};

void on_box_response(GtkDialog* dialog, int response, gpointer data) {
    static_cast<ResponseOnce*>(data)->give(response);
    // Destroying the box runs on_box_destroyed, which frees the ResponseOnce, so data must not be
    // used after this line.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void on_box_destroyed(GtkWidget*, gpointer data) {
    auto* once = static_cast<ResponseOnce*>(data);
    // Does nothing after a normal response. When the box goes without one, for example along with
    // its parent window, this releases the thread waiting in ask().
    once->give(GTK_RESPONSE_DELETE_EVENT);
    delete once;
}

// Long paths and names have no blanks to wrap at: the box's text may break
// between any two letters, so no box grows wider than its line length.
void wrap_anywhere(GtkWidget* box) {
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
    // The list belongs to this function but the widgets in it do not, so only the list is freed.
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    for (GList* node = children; node; node = node->next) {
        if (!GTK_IS_LABEL(node->data)) continue;
        GtkLabel* label = GTK_LABEL(node->data);
        gtk_label_set_line_wrap(label, TRUE);
        // Breaks between words where it can, and inside a word only when that word does not fit on
        // a line.
        gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
        gtk_label_set_max_width_chars(label, 60);
    }
    g_list_free(children);
}

// A message box with the text shown as typed: never markup, never a format.
GtkWidget* make_message_box(GtkWindow* parent, const std::string& title, const std::string& text,
                            platform::MessageKind kind, GtkButtonsType buttons) {
    // Transient for the main window and modal to it: the window manager keeps
    // the box above the window, which cannot be raised over it while the page
    // waits for the answer. Without a window yet (or any more) it is kept above
    // every other.
    auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_DESTROY_WITH_PARENT | (parent ? GTK_DIALOG_MODAL : 0));
    GtkWidget* box = gtk_message_dialog_new(parent, flags, message_type(kind), buttons, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), title.c_str());
    wrap_anywhere(box);
    gtk_window_set_keep_above(GTK_WINDOW(box), parent == nullptr);
    return box;
}

void add_plain_button(GtkWidget* box, const std::string& label, int response) {
    // GTK reads an underscore in a button label as a mnemonic mark, so the caller's text goes
    // through literal_mnemonic_label first.
    gtk_dialog_add_button(GTK_DIALOG(box), literal_mnemonic_label(label).c_str(), response);
}

void show_box(GtkWidget* box, int default_response, std::function<void(int)> on_response) {
    // Owned by the box from here on: the "destroy" handler deletes it. Both signals are connected
    // before the box is presented, so no answer can be missed.
    auto* once = new ResponseOnce{std::move(on_response)};
    g_signal_connect(box, "response", G_CALLBACK(on_box_response), once);
    g_signal_connect(box, "destroy", G_CALLBACK(on_box_destroyed), once);
    gtk_dialog_set_default_response(GTK_DIALOG(box), default_response);
    gtk_window_present(GTK_WINDOW(box));
}

// --- file choosers ---

void add_filters(GtkFileChooser* chooser, const std::vector<platform::FileFilter>& filters) {
    for (const auto& filter : filters) {
        GtkFileFilter* gtk_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
        // Patterns within one filter are alternatives: a file is listed if it matches one of them.
        for (const auto& extension : filter.extensions)
            gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
        gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
    }
}

void set_start_folder(GtkFileChooser* chooser, const std::optional<std::filesystem::path>& folder) {
    // Without a folder the chooser starts wherever GTK decides.
    if (folder && !folder->empty()) gtk_file_chooser_set_current_folder(chooser, folder->c_str());
}

PickedEntry picked(GFile* file) {
    // A file with a local path gives that path and true. Otherwise the path is null, and the entry
    // carries the URI and false.
    if (char* path = g_file_get_path(file)) {
        PickedEntry entry{path, true};
        g_free(path);
        return entry;
    }
    char* uri = g_file_get_uri(file);
    PickedEntry entry{uri ? uri : "", false};
    g_free(uri);
    return entry;
}

std::vector<PickedEntry> chosen_entries(GtkFileChooser* chooser) {
    std::vector<PickedEntry> entries;
    // The caller owns both the list and a reference to each file, so each file is released in the
    // loop and the list after it.
    GSList* files = gtk_file_chooser_get_files(chooser);
    for (GSList* node = files; node; node = node->next) {
        entries.push_back(picked(G_FILE(node->data)));
        g_object_unref(node->data);
    }
    g_slist_free(files);
    return entries;
}

using ChooserAnswer = std::function<void(std::vector<PickedEntry>)>;

void on_chooser_response(GtkNativeDialog* native, int response, gpointer data) {
    auto* answer = static_cast<ChooserAnswer*>(data);
    std::vector<PickedEntry> entries;
    // Any other response leaves the list empty, which the callers take as cancelled.
    if (response == GTK_RESPONSE_ACCEPT) entries = chosen_entries(GTK_FILE_CHOOSER(native));
    (*answer)(std::move(entries));
    delete answer;
    // Drops the reference held since gtk_file_chooser_native_new. Neither the chooser nor the
    // answer may be used after this handler.
    g_object_unref(native);
}

// The toolkit's native chooser: the desktop's portal where there is one,
// GTK's own dialog otherwise.
GtkFileChooserNative* make_chooser(GtkWindow* parent, const std::string& title, GtkFileChooserAction action,
                                   const char* accept_label) {
    GtkFileChooserNative* native = gtk_file_chooser_native_new(title.c_str(), parent, action, accept_label, "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), parent != nullptr);
    // Non-local picks come back as addresses, so the caller can refuse them.
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(native), FALSE);
    return native;
}

void run_chooser(GtkFileChooserNative* native, ChooserAnswer answer) {
    // The chooser and the heap copy of the answer now belong to on_chooser_response, which frees
    // both.
    g_signal_connect(native, "response", G_CALLBACK(on_chooser_response), new ChooserAnswer(std::move(answer)));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

std::optional<PickedEntry> first_of(std::vector<PickedEntry> entries) {
    if (entries.empty()) return std::nullopt;
    return std::move(entries.front());
}

}  // namespace

// Runs open on the main thread and blocks until it has passed on a value. open must lead to
// exactly one call of its answer function: a second set_value would throw, and without a first one
// the wait would not end.
template <class T>
T GtkDialogs::ask(T cancelled, std::function<void(GtkWindow*, std::function<void(T)>)> open) {
    // On the main thread the answer could never arrive.
    if (main_thread_.is_main_thread()) return cancelled;
    // Shared because std::function needs a copyable callable and std::promise can only be moved.
    auto answer = std::make_shared<std::promise<T>>();
    auto future = answer->get_future();
    main_thread_.post([this, answer, open = std::move(open)] {
        // parent_() is called on the main thread when the box opens, so it gives the window of
        // that moment, not of the time of the call.
        open(parent_(), [answer](T value) { answer->set_value(std::move(value)); });
    });
    return future.get();
}

void GtkDialogs::message(const platform::MessageRequest& request) {
    // The bool carries no meaning; its arrival tells the waiting thread that the box was answered
    // or closed. Called on the main thread, ask() returns at once and shows no box.
    ask<bool>(false, [request](GtkWindow* parent, std::function<void(bool)> answer) {
        GtkWidget* box = make_message_box(parent, request.title, request.message, request.kind, GTK_BUTTONS_OK);
        show_box(box, GTK_RESPONSE_OK, [answer](int) { answer(true); });
    });
}

void GtkDialogs::on_main_thread(std::function<void()> open) {
    // Work from the main thread runs before this returns; from another thread it is queued and may
    // run later.
    if (main_thread_.is_main_thread()) {
        open();
        return;
    }
    main_thread_.post(std::move(open));
}

void GtkDialogs::message_without_waiting(const platform::MessageRequest& request) {
    // The request is copied because the caller may be gone when the posted work runs; this object
    // must still exist by then.
    on_main_thread([this, request] {
        GtkWidget* box = make_message_box(parent_(), request.title, request.message, request.kind, GTK_BUTTONS_OK);
        show_box(box, GTK_RESPONSE_OK, [](int) {});
    });
}

void GtkDialogs::about(const platform::AboutRequest& request) {
    on_main_thread([this, request] {
        GtkWidget* box = gtk_about_dialog_new();
        auto* about = GTK_ABOUT_DIALOG(box);
        gtk_window_set_title(GTK_WINDOW(box), request.title.c_str());
        GtkWindow* parent = parent_();
        if (parent) gtk_window_set_transient_for(GTK_WINDOW(box), parent);
        gtk_window_set_modal(GTK_WINDOW(box), parent != nullptr);
        gtk_about_dialog_set_program_name(about, request.name.c_str());
        gtk_about_dialog_set_version(about, request.version.c_str());
        std::string comments = request.description + "\n\n" + request.data_folder_line;
        gtk_about_dialog_set_comments(about, comments.c_str());
        gtk_about_dialog_set_license(about, request.licence.c_str());
        gtk_about_dialog_set_wrap_license(about, TRUE);
        // A missing logo is skipped. The dialog keeps its own reference, so the one received here
        // is released.
        if (GdkPixbuf* logo = application_logo(128)) {
            gtk_about_dialog_set_logo(about, logo);
            g_object_unref(logo);
        }
        show_box(box, GTK_RESPONSE_CLOSE, [](int) {});
    });
}

bool GtkDialogs::confirm(const platform::ConfirmRequest& request) {
    return ask<bool>(false, [request](GtkWindow* parent, std::function<void(bool)> answer) {
        // Without ok_label the box has GTK's own OK and Cancel, and cancel_label is ignored. With
        // ok_label "Delete" and no cancel_label the buttons are "Cancel" and "Delete".
        bool standard = !request.ok_label;
        GtkWidget* box = make_message_box(parent, request.title, request.message, request.kind,
                                          standard ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_NONE);
        if (!standard) {
            add_plain_button(box, request.cancel_label.value_or("Cancel"), GTK_RESPONSE_CANCEL);
            add_plain_button(box, *request.ok_label, GTK_RESPONSE_OK);
        }
        // Anything but OK counts as a refusal, including Escape and a box destroyed with its
        // window.
        show_box(box, GTK_RESPONSE_OK, [answer](int response) { answer(response == GTK_RESPONSE_OK); });
    });
}

std::optional<std::size_t> GtkDialogs::choose(const platform::ChoiceRequest& request) {
    using Choice = std::optional<std::size_t>;
    return ask<Choice>(std::nullopt, [request](GtkWindow* parent, std::function<void(Choice)> answer) {
        GtkWidget* box = make_message_box(parent, request.title, request.message, request.kind, GTK_BUTTONS_NONE);
        // Each button's index is its response number. GTK's own responses are negative, so the two
        // cannot clash.
        for (std::size_t i = 0; i < request.buttons.size(); ++i)
            add_plain_button(box, request.buttons[i], static_cast<int>(i));
        std::size_t count = request.buttons.size();
        // Enter picks the first button by default. With three buttons, response 2 gives index 2,
        // while GTK_RESPONSE_DELETE_EVENT, which is -4, gives no choice. count is copied because
        // the handler outlives this function.
        show_box(box, 0, [answer, count](int response) {
            if (response >= 0 && static_cast<std::size_t>(response) < count) {
                answer(static_cast<std::size_t>(response));
                return;
            }
            answer(std::nullopt);  // Escape or the close box
        });
    });
}

std::vector<PickedEntry> GtkDialogs::open_files(const platform::OpenFilesRequest& request) {
    using Entries = std::vector<PickedEntry>;
    // An empty list means that the user cancelled, or that the call came from the main thread.
    return ask<Entries>({}, [request](GtkWindow* parent, std::function<void(Entries)> answer) {
        GtkFileChooserNative* native = make_chooser(parent, request.title, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open");
        auto* chooser = GTK_FILE_CHOOSER(native);
        gtk_file_chooser_set_select_multiple(chooser, request.multiple);
        set_start_folder(chooser, request.start_folder);
        add_filters(chooser, request.filters);
        run_chooser(native, std::move(answer));
    });
}

std::optional<PickedEntry> GtkDialogs::save_file(const platform::SaveFileRequest& request) {
    using Entry = std::optional<PickedEntry>;
    return ask<Entry>(std::nullopt, [request](GtkWindow* parent, std::function<void(Entry)> answer) {
        GtkFileChooserNative* native = make_chooser(parent, request.title, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save");
        auto* chooser = GTK_FILE_CHOOSER(native);
        // GTK asks before an existing file is chosen, so that question is settled before the
        // answer arrives.
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        set_start_folder(chooser, request.start_folder);
        add_filters(chooser, request.filters);
        // This is a suggestion the user can edit, and the file need not exist.
        if (!request.file_name.empty()) gtk_file_chooser_set_current_name(chooser, request.file_name.c_str());
        run_chooser(native, [answer](std::vector<PickedEntry> entries) { answer(first_of(std::move(entries))); });
    });
}

std::optional<PickedEntry> GtkDialogs::pick_folder(const platform::FolderRequest& request) {
    using Entry = std::optional<PickedEntry>;
    return ask<Entry>(std::nullopt, [request](GtkWindow* parent, std::function<void(Entry)> answer) {
        GtkFileChooserNative* native =
            make_chooser(parent, request.title, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Select");
        set_start_folder(GTK_FILE_CHOOSER(native), request.start_folder);
        // The chooser answers with a list; first_of reduces it to one entry, or to nothing when it
        // was cancelled.
        run_chooser(native, [answer](std::vector<PickedEntry> entries) { answer(first_of(std::move(entries))); });
    });
}

}  // namespace scoreharbour::gtk
