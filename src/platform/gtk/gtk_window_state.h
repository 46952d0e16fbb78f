#pragma once

// Window-state persistence for the window "main": the saved size, position,
// maximised, decorated and full-screen state applied before the first show,
// the state followed while the window lives and written when it goes.
// Visibility is never kept.

#include <filesystem>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "platform/window_state.h"

namespace scoreharbour::gtk {

class WindowStateKeeper {
public:
    WindowStateKeeper(std::filesystem::path file, std::string label, int min_width, int min_height)
        : file_(std::move(file)), label_(std::move(label)), min_width_(min_width), min_height_(min_height) {}

    // Call once, on a window that is not shown yet.
    void attach(GtkWindow* window);

    // The state as last seen; none before the window has shown any.
    std::optional<platform::WindowState> current() const;

    // Signal plumbing.
    void configured();
    void state_changed(GdkWindowState state);
    void window_gone();
    bool sampling = false;  // a reading of the new geometry is queued

private:
    void restore();

    std::filesystem::path file_;
    std::string label_;
    int min_width_;
    int min_height_;
    GtkWindow* window_ = nullptr;
    std::optional<platform::WindowState> state_;
};

}  // namespace scoreharbour::gtk
