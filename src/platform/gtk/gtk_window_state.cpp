/*
 * Restores a window's saved geometry and mode, follows them through GTK signals and saves them
 * when the window is destroyed. Configure events lead to a deferred reading of size and position,
 * while window-state events update only the maximised and full-screen flags. Both write to one
 * remembered state, which starts from the restored one if there is any.
 */
#include "platform/gtk/gtk_window_state.h"

#include <vector>

namespace scoreharbour::gtk {

namespace {

std::vector<platform::ScreenArea> monitor_areas() {
    std::vector<platform::ScreenArea> areas;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return areas;
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    // The work area leaves out panels and docks. The primary monitor goes first and is skipped in
    // the loop: with B primary among A, B and C, the result is B, A, C.
    auto add = [&areas](GdkMonitor* monitor) {
        GdkRectangle area;
        gdk_monitor_get_workarea(monitor, &area);
        areas.push_back({area.x, area.y, area.width, area.height});
    };
    if (primary) add(primary);
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        if (monitor && monitor != primary) add(monitor);
    }
    return areas;
}

gboolean on_configure(GtkWidget*, GdkEvent*, gpointer data) {
    // The window takes its new size in its own handler, after this one:
    // read it once the event is through.
    auto* keeper = static_cast<WindowStateKeeper*>(data);
    // A burst of events during a drag or resize shares one queued reading.
    if (keeper->sampling) return FALSE;
    keeper->sampling = true;
    g_idle_add(
        [](gpointer data) -> gboolean {
            auto* self = static_cast<WindowStateKeeper*>(data);
            // Cleared before the reading, so that an event arriving from then on queues a new one.
            self->sampling = false;
            self->configured();
            return G_SOURCE_REMOVE;
        },
        keeper);
    return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    static_cast<WindowStateKeeper*>(data)->state_changed(event->new_window_state);
    return FALSE;
}

void on_destroy(GtkWidget*, gpointer data) { static_cast<WindowStateKeeper*>(data)->window_gone(); }

}  // namespace

void WindowStateKeeper::attach(GtkWindow* window) {
    window_ = window;
    restore();
    g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), this);
    g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);
}

void WindowStateKeeper::restore() {
    auto saved = platform::load_window_state(file_, label_);
    if (!saved) return;  // missing or damaged: the configured defaults stand
    auto state = platform::fit_into_view(*saved, monitor_areas(), min_width_, min_height_);
    gtk_window_set_position(window_, GTK_WIN_POS_NONE);
    gtk_window_set_default_size(window_, state.width, state.height);
    gtk_window_move(window_, state.x, state.y);
    gtk_window_set_decorated(window_, state.decorated);
    if (state.maximized) gtk_window_maximize(window_);
    if (state.fullscreen) gtk_window_fullscreen(window_);
    // Remembers the fitted values, so a window that starts maximised still has a normal size to
    // save.
    state_ = state;
}

std::optional<platform::WindowState> WindowStateKeeper::current() const {
    if (!state_) return std::nullopt;
    auto state = *state_;
    // Decoration is not followed by a signal here, so it is asked of the window while there is
    // one.
    if (window_) state.decorated = gtk_window_get_decorated(window_);
    return state;
}

void WindowStateKeeper::configured() {
    // A queued reading can run after the window has gone.
    if (!window_) return;
    // Starts from the last state, so what is not read now survives: a 1000 by 700 window maximised
    // to 1920 by 1040 keeps 1000 by 700 and only gains the flag.
    platform::WindowState state = state_.value_or(platform::WindowState{});
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
    GdkWindowState flags = gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState{};
    // A maximised or full-screen window keeps the size it returns to.
    if (!(flags & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN))) {
        gtk_window_get_position(window_, &state.x, &state.y);
        gtk_window_get_size(window_, &state.width, &state.height);
    }
    state.maximized = flags & GDK_WINDOW_STATE_MAXIMIZED;
    state.fullscreen = flags & GDK_WINDOW_STATE_FULLSCREEN;
    state_ = state;
}

void WindowStateKeeper::state_changed(GdkWindowState flags) {
    // Without a restored or measured state there is no geometry for the flags to belong to.
    if (!state_ || (flags & GDK_WINDOW_STATE_WITHDRAWN)) return;  // hiding is not a state we keep
    state_->maximized = flags & GDK_WINDOW_STATE_MAXIMIZED;
    state_->fullscreen = flags & GDK_WINDOW_STATE_FULLSCREEN;
}

void WindowStateKeeper::window_gone() {
    // Taken before the pointer is cleared, since the decoration is read from the window itself.
    auto state = current();
    window_ = nullptr;
    if (!state) return;
    // Nothing to tell anyone when this fails: the next start uses the defaults.
    (void)platform::save_window_state(file_, label_, *state);
}

}  // namespace scoreharbour::gtk
