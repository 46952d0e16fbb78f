// The application and its window "main": the single-instance guard, the
// window with its menu and web view, and the window interface the host and
// the page's window operations use.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/gtk/gtk_dialogs.h"
#include "platform/gtk/gtk_host_state.h"
#include "platform/gtk/gtk_icon.h"
#include "platform/window_operations.h"
#include "platform/window_state.h"

#ifdef SCOREHARBOUR_TEST_SEAMS
#include "dialogs/scripted_dialogs.h"
#endif

namespace scoreharbour::gtk {

void note_window_shown() {
#ifdef SCOREHARBOUR_TEST_SEAMS
    static bool noted = false;
    if (noted) return;
    noted = true;
    std::printf("scoreharbour: window shown\n");
    std::fflush(stdout);
#endif
}

namespace {

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
    auto* state = static_cast<State*>(data);
    if (!state->page_handles_close || !state->view) return FALSE;  // a window must always be closable
    deliver_event(*state, platform::close_request_event, nullptr);
    return TRUE;
}

void on_window_destroyed(GtkWidget*, gpointer data) {
    auto* state = static_cast<State*>(data);
    state->window = nullptr;
    state->view = nullptr;
}

void apply_background(GtkWindow* window, const Rgba& color) {
    g_autoptr(GtkCssProvider) provider = gtk_css_provider_new();
    std::string css = "window { background-color: rgb(" + std::to_string(color.red) + "," +
                      std::to_string(color.green) + "," + std::to_string(color.blue) + "); }";
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// The configured minimum is the whole window's, the frame the window manager
// draws included: what is left inside the frame may be that much smaller, so a
// maximised window on a screen of the minimum size fits it, status bar and all.
void fit_minimum_to_frame(State& state) {
    if (!state.window) return;
    const MainWindowConfig& config = state.config->main_window;
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(state.window));
    int frame_width = 0, frame_height = 0;
    if (gdk_window && gtk_widget_get_mapped(GTK_WIDGET(state.window))) {
        GdkRectangle frame;
        gdk_window_get_frame_extents(gdk_window, &frame);
        frame_width = std::max(0, frame.width - gdk_window_get_width(gdk_window));
        frame_height = std::max(0, frame.height - gdk_window_get_height(gdk_window));
    }
    GdkGeometry minimum{};
    minimum.min_width = std::max(1, static_cast<int>(config.min_width) - frame_width);
    minimum.min_height = std::max(1, static_cast<int>(config.min_height) - frame_height);
    if (minimum.min_width == state.minimum.min_width && minimum.min_height == state.minimum.min_height) return;
    state.minimum = minimum;
    gtk_window_set_geometry_hints(state.window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
}

gboolean on_frame_maybe_changed(GtkWidget*, GdkEvent*, gpointer data) {
    fit_minimum_to_frame(*static_cast<State*>(data));
    return FALSE;
}

// A window larger than its monitor's work area, as the default size is on a
// small screen, would hide its bottom edge: once its frame is known, on the
// first mapping, it is shrunk into the area. A maximised, full-screen or
// fitting window is left as it is.
gboolean on_first_map(GtkWidget* widget, GdkEvent*, gpointer data) {
    auto* state = static_cast<State*>(data);
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(on_first_map), data);
    GdkWindow* gdk_window = gtk_widget_get_window(widget);
    if (!state->window || !gdk_window) return FALSE;
    if (gdk_window_get_state(gdk_window) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) return FALSE;
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gtk_widget_get_display(widget), gdk_window);
    if (!monitor) return FALSE;
    GdkRectangle work, frame;
    gdk_monitor_get_workarea(monitor, &work);
    gdk_window_get_frame_extents(gdk_window, &frame);
    auto fitted = platform::shrink_into({frame.x, frame.y, frame.width, frame.height},
                                        {work.x, work.y, work.width, work.height});
    if (!fitted) return FALSE;
    int border_width = frame.width - gdk_window_get_width(gdk_window);
    int border_height = frame.height - gdk_window_get_height(gdk_window);
    gtk_window_resize(state->window, std::max(1, fitted->width - border_width),
                      std::max(1, fitted->height - border_height));
    gtk_window_move(state->window, fitted->x, fitted->y);
    return FALSE;
}

// A hidden web view has no size: the page would lay itself out at none and
// again, in full, once the window is shown. Given the size the window will
// have, it is laid out before that.
void lay_out_unshown(GtkWindow* window) {
    int width = 0, height = 0;
    gtk_window_get_default_size(window, &width, &height);
    GtkRequisition minimum, natural;
    gtk_widget_get_preferred_size(GTK_WIDGET(window), &minimum, &natural);
    GtkAllocation allocation{0, 0, std::max(width, minimum.width), std::max(height, minimum.height)};
    gtk_widget_size_allocate(GTK_WIDGET(window), &allocation);
}

// Only a compositing manager can keep a mapped window from being seen.
bool can_veil(GtkWindow* window) {
    return display_is_x11(gtk_widget_get_display(GTK_WIDGET(window))) &&
           gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(window)));
}

// The window waits for the page's word that it has painted before it is seen.
// Where it can, it is mapped at once, fully transparent: the page loads and
// draws in it meanwhile, as a hidden web view does not draw. Elsewhere it
// stays unmapped and the page draws once it is shown.
void show_veiled_or_lay_out(State& state) {
    if (can_veil(state.window)) {
        gtk_widget_realize(GTK_WIDGET(state.window));  // a toplevel takes its opacity once realised
        gtk_widget_set_opacity(GTK_WIDGET(state.window), 0.0);
        gtk_widget_show(GTK_WIDGET(state.window));
        state.veiled = true;
        return;
    }
    lay_out_unshown(state.window);
}

void create_main_window(State& state) {
    const MainWindowConfig& config = state.config->main_window;
    GtkWindow* window = GTK_WINDOW(gtk_application_window_new(state.app.get()));
    gtk_window_set_title(window, config.title.c_str());
    gtk_window_set_default_size(window, static_cast<int>(config.width), static_cast<int>(config.height));
    if (config.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    use_application_icon(window);
    apply_background(window, config.background_color);

    state.view = make_web_view(state);
    // The page is asked for first: the menu and the window take GTK tens of
    // milliseconds, which the web process's start can overlap.
    webkit_web_view_load_uri(state.view, state.config->start_url().c_str());
    // While the web process starts: the page's styles arrive long after this.
    choose_page_font(state.view);
    GtkWidget* menu_bar = state.menu.build(window, state.view, [&state](const std::string& id) {
        if (state.hooks.on_menu) state.hooks.on_menu(id);
    });
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(column), menu_bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(state.view), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), column);
    gtk_widget_show(GTK_WIDGET(state.view));
    gtk_widget_show(column);
    state.window = window;
    fit_minimum_to_frame(state);
    // The frame is known once the window is mapped and changes with decorations and state.
    g_signal_connect(window, "map-event", G_CALLBACK(on_frame_maybe_changed), &state);
    g_signal_connect(window, "map-event", G_CALLBACK(on_first_map), &state);
    g_signal_connect(window, "configure-event", G_CALLBACK(on_frame_maybe_changed), &state);
    g_signal_connect(window, "window-state-event", G_CALLBACK(on_frame_maybe_changed), &state);
    // The saved state is applied before the window is first shown.
    if (!state.folders) state.folders = std::make_unique<GtkUserFolders>(state.config->identifier);
    state.window_state = std::make_unique<WindowStateKeeper>(
        state.folders->app_data() / platform::window_state_file_name, config.label,
        static_cast<int>(config.min_width), static_cast<int>(config.min_height));
    state.window_state->attach(window);
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), &state);
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroyed), &state);
    if (config.visible) {
        gtk_widget_show(GTK_WIDGET(window));
    } else {
        show_veiled_or_lay_out(state);
    }
}

void on_startup(GApplication*, gpointer data) {
    auto* state = static_cast<State*>(data);
    create_main_window(*state);
    state->hooks.setup();
}

// Ends the process with exit code 0 once its time has passed, unless settled first.
class HandOverDeadline : public std::enable_shared_from_this<HandOverDeadline> {
public:
    // Without a thread to spare the start goes on unbounded, as GLib's own.
    void start(std::chrono::seconds limit) {
        try {
            std::thread([self = shared_from_this(), limit] {
                std::unique_lock lock(self->mutex_);
                if (self->condition_.wait_for(lock, limit, [&] { return self->settled_; })) return;
                std::fprintf(stderr, "the running ScoreHarbour did not take this start's arguments in time\n");
                std::fflush(nullptr);
                std::_Exit(0);
            }).detach();
        } catch (const std::system_error&) {
        }
    }

    void settle() {
        {
            std::lock_guard lock(mutex_);
            settled_ = true;
        }
        condition_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool settled_ = false;
};

int on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer data) {
    auto* state = static_cast<State*>(data);
    if (!g_application_command_line_get_is_remote(command_line)) return 0;  // our own start
    gint argc = 0;
    g_auto(GStrv) argv = g_application_command_line_get_arguments(command_line, &argc);
    // Every argument keeps its place: the first is the program, whatever its name.
    std::vector<std::string> arguments(argv, argv + argc);
    const gchar* cwd = g_application_command_line_get_cwd(command_line);
    state->hooks.on_second_instance(arguments, cwd ? cwd : "");
    return 0;
}

}  // namespace

GtkHostApplication::GtkHostApplication(int argc, char** argv) : state_(std::make_unique<State>()) {
    state_->main_window = this;
    state_->argc = argc;
    state_->argv = argv;
    prepare_host_allocator();
    prepare_software_drawing();
    prepare_page_script_engine();
#ifdef SCOREHARBOUR_TEST_SEAMS
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--automation") == 0) state_->automation = true;
        if (std::strcmp(argv[i], "--scripted-dialogs") == 0) state_->scripted_dialogs = true;
    }
#endif
}

platform::Dialogs& GtkHostApplication::dialogs() {
    if (state_->dialogs) return *state_->dialogs;
#ifdef SCOREHARBOUR_TEST_SEAMS
    if (state_->scripted_dialogs) {
        state_->dialogs = std::make_unique<ScriptedDialogs>();
        return *state_->dialogs;
    }
#endif
    state_->dialogs = std::make_unique<GtkDialogs>(*this, [state = state_.get()] { return state->window; });
    return *state_->dialogs;
}

platform::Opener& GtkHostApplication::opener() { return state_->opener; }

platform::Clipboard& GtkHostApplication::clipboard() { return state_->clipboard; }

platform::UserFolders& GtkHostApplication::folders() {
    // The identifier is fixed at build time; the folders only need it for app data.
    if (!state_->folders) state_->folders = std::make_unique<GtkUserFolders>(make_app_config().identifier);
    return *state_->folders;
}

platform::WindowMenu& GtkHostApplication::menu() { return state_->menu; }

GtkHostApplication::~GtkHostApplication() = default;

int GtkHostApplication::run(const AppConfig& config, platform::AppHooks hooks) {
    State& state = *state_;
    state.config = &config;
    state.hooks = std::move(hooks);
    g_set_prgname(config.package.package_name.c_str());
    g_set_application_name(config.name.c_str());

    state.app.reset(gtk_application_new(config.identifier.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE));
    g_signal_connect(state.app.get(), "startup", G_CALLBACK(on_startup), &state);
    g_signal_connect(state.app.get(), "command-line", G_CALLBACK(on_command_line), &state);
    // Registering first: a later start finds the running instance here and
    // hands its arguments over in g_application_run without making a window.
    // GLib waits for a running instance's answer without a limit (and 25 s to
    // learn that one is there), so a stuck one would keep the later start for
    // ever: it ends after 10 s, handed over or not.
    auto hand_over = std::make_shared<HandOverDeadline>();
    hand_over->start(std::chrono::seconds(10));
    g_autoptr(GError) error = nullptr;
    if (!g_application_register(G_APPLICATION(state.app.get()), nullptr, &error)) {
        hand_over->settle();
        std::fprintf(stderr, "could not start the application: %s\n", error ? error->message : "unknown error");
        return 101;
    }
    bool later_start = g_application_get_is_remote(G_APPLICATION(state.app.get()));
    if (!later_start) hand_over->settle();
    // The automation flag must not reach a running instance as a document.
    int code = g_application_run(G_APPLICATION(state.app.get()), state.argc, state.argv);
    // A later start ends with 0 even when the hand-over failed.
    return later_start ? 0 : code;
}

void GtkHostApplication::post(std::function<void()> work) {
    auto* task = new std::function<void()>(std::move(work));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        task, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

bool GtkHostApplication::is_main_thread() const { return g_main_context_is_owner(g_main_context_default()); }

bool GtkHostApplication::exists() const { return state_->window != nullptr; }

std::optional<bool> GtkHostApplication::is_visible() const {
    if (!state_->window) return std::nullopt;
    return gtk_widget_get_visible(GTK_WIDGET(state_->window)) && !state_->veiled;
}

void GtkHostApplication::show() {
    if (!state_->window) return;
    if (state_->veiled) {
        state_->veiled = false;
        gtk_widget_set_opacity(GTK_WIDGET(state_->window), 1.0);
    }
    gtk_widget_show(GTK_WIDGET(state_->window));
    note_window_shown();
}

void GtkHostApplication::focus() {
    if (state_->window && gtk_widget_get_visible(GTK_WIDGET(state_->window))) gtk_window_present(state_->window);
}

void GtkHostApplication::unminimize() {
    if (state_->window) gtk_window_deiconify(state_->window);
}

void GtkHostApplication::set_zoom(double factor) {
    if (state_->view) webkit_web_view_set_zoom_level(state_->view, factor);
}

void GtkHostApplication::set_print_layout(const platform::PrintLayout& layout) { state_->print_layout = layout; }

void GtkHostApplication::toggle_fullscreen() {
    if (!state_->window) return;
    // Asks the window itself; one that cannot say goes full screen.
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(state_->window));
    bool fullscreen = gdk_window && (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_FULLSCREEN);
    if (fullscreen) {
        gtk_window_unfullscreen(state_->window);
    } else {
        gtk_window_fullscreen(state_->window);
    }
}

void GtkHostApplication::request_close() {
    if (state_->window) gtk_window_close(state_->window);
}

std::string GtkHostApplication::title() const {
    const char* title = state_->window ? gtk_window_get_title(state_->window) : nullptr;
    return title ? title : "";
}

void GtkHostApplication::set_title(const std::string& title) {
    if (state_->window) gtk_window_set_title(state_->window, title.c_str());
}

void GtkHostApplication::destroy_soon() {
    if (!state_->window) return;
    g_idle_add(
        [](gpointer data) -> gboolean {
            auto* self = static_cast<State*>(data);
            if (self->window) gtk_widget_destroy(GTK_WIDGET(self->window));
            return G_SOURCE_REMOVE;
        },
        state_.get());
}

void GtkHostApplication::set_page_handles_close(bool handles) { state_->page_handles_close = handles; }

void GtkHostApplication::note_session_cleared() { state_->pause_collections.note_session_cleared(); }

void GtkHostApplication::emit(std::string_view event, const nlohmann::json& payload) {
    deliver_event(*state_, event, payload);
}

}  // namespace scoreharbour::gtk

#ifdef SCOREHARBOUR_TEST_SEAMS
namespace scoreharbour::gtk {

nlohmann::json GtkHostApplication::describe_window() const {
    const State& state = *state_;
    if (!state.window) return nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    gtk_window_get_position(state.window, &x, &y);
    gtk_window_get_size(state.window, &width, &height);
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(state.window));
    GdkWindowState flags = gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState{};
    nlohmann::json described = {{"x", x},
                                {"y", y},
                                {"width", width},
                                {"height", height},
                                {"maximized", (flags & GDK_WINDOW_STATE_MAXIMIZED) != 0},
                                {"fullscreen", (flags & GDK_WINDOW_STATE_FULLSCREEN) != 0},
                                {"decorated", static_cast<bool>(gtk_window_get_decorated(state.window))},
                                {"visible", is_visible().value_or(false)},
                                {"zoom", state.view ? webkit_web_view_get_zoom_level(state.view) : 0.0},
                                {"pageCollections", state.page_collections},
                                {"pageCollector",
                                 {{"module", state.collector_module.string()},
                                  {"missing", state.collector_missing},
                                  {"report", state.collector_report.said()}}}};
    if (state.window_state) {
        if (auto kept = state.window_state->current())
            described["kept"] = {{"x", kept->x},
                                 {"y", kept->y},
                                 {"width", kept->width},
                                 {"height", kept->height},
                                 {"maximized", kept->maximized},
                                 {"fullscreen", kept->fullscreen},
                                 {"decorated", kept->decorated}};
    }
    return described;
}

void GtkHostApplication::place_window(int x, int y, int width, int height) {
    if (!state_->window) return;
    gtk_window_move(state_->window, x, y);
    gtk_window_resize(state_->window, width, height);
}

void GtkHostApplication::set_maximized(bool maximized) {
    if (!state_->window) return;
    if (maximized) {
        gtk_window_maximize(state_->window);
    } else {
        gtk_window_unmaximize(state_->window);
    }
}

}  // namespace scoreharbour::gtk
#endif
