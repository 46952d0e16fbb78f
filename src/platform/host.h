#pragma once

// What the host's own code needs of the window system. The GTK layer
// implements these; host tests pass a scripted fake.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace scoreharbour::platform {

// Runs work on the thread that owns the window system.
class MainThread {
public:
    virtual ~MainThread() = default;
    virtual void post(std::function<void()> work) = 0;
    virtual bool is_main_thread() const = 0;
};

// The paper and margins a printed document asks for. The engine leaves a
// document's own page rule to the print dialog's paper and margins, so the
// page names them before it prints.
struct PrintLayout {
    enum class Paper { DialogChoice, Letter, Legal, A4 };
    Paper paper = Paper::DialogChoice;
    bool landscape = false;
    // Inches: top, right, bottom, left.
    std::array<double, 4> margins{};
    friend bool operator==(const PrintLayout&, const PrintLayout&) = default;
};

// The window "main". Call only on the main thread. Requests the host makes on
// its own ignore their failures, so these return nothing.
class MainWindow {
public:
    virtual ~MainWindow() = default;
    virtual bool exists() const = 0;
    // Empty when the window cannot answer.
    virtual std::optional<bool> is_visible() const = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void unminimize() = 0;
    // Applies a zoom factor to the web view.
    virtual void set_zoom(double factor) = 0;
    virtual void toggle_fullscreen() = 0;
    // The layout the next print of the page starts from in the print dialog.
    virtual void set_print_layout(const PrintLayout& layout) = 0;
    // Asks the window to close, as its close box does: the page decides.
    virtual void request_close() = 0;
    virtual std::string title() const = 0;
    virtual void set_title(const std::string& title) = 0;
    // Destroys the window once the current call has been answered.
    virtual void destroy_soon() = 0;
    // While the page listens, its close box asks the page instead of closing.
    virtual void set_page_handles_close(bool handles) = 0;
    // The page cleared its session: the next pause gives back what it held.
    virtual void note_session_cleared() = 0;
};

// Sends events to every listener of the page. Call only on the main thread.
class PageEvents {
public:
    virtual ~PageEvents() = default;
    virtual void emit(std::string_view event, const nlohmann::json& payload) = 0;
};

}  // namespace scoreharbour::platform
