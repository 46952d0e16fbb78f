#pragma once

// Window-state persistence without the window system: the file's format,
// and the rules that bring a saved window back into view. Visibility is never
// part of it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/result.h"

namespace scoreharbour::platform {

inline constexpr std::string_view window_state_file_name = ".window-state.json";

struct WindowState {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    bool fullscreen = false;
    bool decorated = true;

    bool operator==(const WindowState&) const = default;
};

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenArea&) const = default;
};

// The saved state of the window `label`; none when the file's text is not
// a state we wrote (damaged, or of another shape).
std::optional<WindowState> parse_window_state(std::string_view text, std::string_view label);

// The file's text holding `state` under `label`: pretty-printed, keys sorted.
std::string window_state_text(std::string_view label, const WindowState& state);

// How much of a window must lie on a monitor for it to count as in view.
inline constexpr int min_visible_part = 48;

// A size below the minimum grows to it; a window that no monitor shows
// enough of (`monitors`, the primary first) is centred on the primary one.
WindowState fit_into_view(WindowState state, const std::vector<ScreenArea>& monitors, int min_width,
                          int min_height);

// A window whose outer frame (the window manager's frame included) is larger
// than the monitor's work area, as the default size is on a small screen,
// shrunk to it and placed inside it; none for a window that fits, wherever it is.
std::optional<ScreenArea> shrink_into(ScreenArea frame, const ScreenArea& area);

// Reads the saved state; missing, unreadable or damaged files give none.
std::optional<WindowState> load_window_state(const std::filesystem::path& file, std::string_view label);

// Writes the state through a temporary file renamed over the old one.
Status save_window_state(const std::filesystem::path& file, std::string_view label, const WindowState& state);

}  // namespace scoreharbour::platform
