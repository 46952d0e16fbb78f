#pragma once

// Private to the GTK layer: the application's state and the pieces its
// files hand each other (page scheme, carrier, web view, window).

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gtk/gtk_application.h"
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_menu.h"
#include "platform/gtk/gtk_window_state.h"
#include "platform/page_collector_report.h"
#include "platform/pause_collections.h"

namespace scoreharbour::gtk {

// Owns one reference of a GObject kept beyond a scope.
struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectRef = std::unique_ptr<T, GObjectRelease>;

struct GtkHostApplication::State {
    int argc = 0;
    char** argv = nullptr;
    const AppConfig* config = nullptr;
    platform::AppHooks hooks;
    GObjectRef<GtkApplication> app;
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    // The application itself, as the window interface the carrier drives.
    platform::MainWindow* main_window = nullptr;
    bool page_handles_close = false;
    bool automation = false;
    bool scripted_dialogs = false;
    std::unique_ptr<platform::Dialogs> dialogs;
    GtkOpener opener;
    GtkSystemClipboard clipboard;
    std::unique_ptr<GtkUserFolders> folders;
    GtkWindowMenu menu;
    std::unique_ptr<WindowStateKeeper> window_state;
    // The minimum size last given to the window manager, for its part inside the frame.
    GdkGeometry minimum{};
    // Mapped but fully transparent until the page has painted in it.
    bool veiled = false;
    // The layout the page asked for its next print.
    std::optional<platform::PrintLayout> print_layout;
    // Runs out once the page has been quiet for a moment after work in it.
    guint quiet_timer = 0;
    // The collections asked for since the last work in the page.
    platform::PauseCollections pause_collections;
    // Full collections the web process has answered, for the tests.
    unsigned page_collections = 0;
    // The web process's collector: its module's file, the engine parts its
    // last answer said it went without, and the one line said when it cannot run.
    std::filesystem::path collector_module;
    std::vector<std::string> collector_missing;
    platform::PageCollectorReport collector_report;
};

using State = GtkHostApplication::State;
using ResponseHeaders = std::vector<std::pair<std::string, std::string>>;

// Page scheme: the embedded files; and the one way both schemes answer.
void serve_page_file(WebKitURISchemeRequest* request, gpointer state);
void finish_request(WebKitURISchemeRequest* request, guint status, const char* content_type, GBytes* bytes,
                    const ResponseHeaders& headers);

// Carrier: commands and window operations from the page.
void carry_request(WebKitURISchemeRequest* request, gpointer state);

// Web view: the two schemes, the bridge script, the navigation policy.
bool display_is_x11(GdkDisplay* display);
void prepare_software_drawing();
void prepare_page_script_engine();
WebKitWebView* make_web_view(State& state);
void deliver_event(State& state, std::string_view event, const nlohmann::json& payload);

// Printing: the page's layout for its next print applied to the print request.
void watch_printing(State& state, WebKitWebView* view);

// The page's file choosers open where the host's do.
void watch_page_choosers(State& state, WebKitWebView* view);

// Page font: the page's stack starts at its bundled face where the Windows faces are missing.
void choose_page_font(WebKitWebView* view);

// Page memory: a full garbage collection in the web process once the page
// has been quiet after work in it. Every input and command counts as work.
void watch_page_memory(State& state, WebKitWebView* view);
// This process's allocator, set before any thread runs: one arena, which the trims after a pause give back whole.
void prepare_host_allocator();
void note_page_activity(State& state);

// Test builds report when the window first appears, for the start-up benchmark.
void note_window_shown();

// Compact JSON; text that is not UTF-8 is replaced, never thrown over.
std::string json_text(const nlohmann::json& value);

}  // namespace scoreharbour::gtk
