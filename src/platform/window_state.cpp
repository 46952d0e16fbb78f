/*
 * Turns a window's state into JSON text and back, and corrects sizes and positions that no longer
 * suit the screens. Loading reads the file whole and hands its text to the parser, which gives a
 * complete state or none; saving builds the text and replaces the file. The two geometry functions
 * touch no file: they take values and return values, so the caller decides when to apply them.
 */
#include "platform/window_state.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "storage/file_utils.h"

namespace scoreharbour::platform {

namespace {

using Json = nlohmann::json;

// Half of int's range is the limit so that a position plus a length still fits an int: 1073741823
// + 1073741823 is 2147483646. A fraction such as 10.5 is refused, not rounded, and `out` then
// keeps its value.
bool read_int(const Json& object, const char* key, int& out) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return false;
    auto value = found->get<long long>();
    if (value < std::numeric_limits<int>::min() / 2 || value > std::numeric_limits<int>::max() / 2) return false;
    out = static_cast<int>(value);
    return true;
}

bool read_bool(const Json& object, const char* key, bool& out) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_boolean()) return false;
    out = found->get<bool>();
    return true;
}

// The length two spans share, counted in long long so the ends cannot overflow. Spans 100 to 900
// and 800 to 1600 share 100; spans that only touch share 0.
int overlap(int start_a, int length_a, int start_b, int length_b) {
    long long start = std::max<long long>(start_a, start_b);
    long long end = std::min<long long>(static_cast<long long>(start_a) + length_a,
                                        static_cast<long long>(start_b) + length_b);
    return end > start ? static_cast<int>(end - start) : 0;
}

// A window smaller than the required part must lie wholly on the monitor in that direction. Both
// directions must hold on the same monitor; parts on two monitors are not added up.
bool shows_enough(const WindowState& state, const ScreenArea& monitor) {
    int need_x = std::min(min_visible_part, state.width);
    int need_y = std::min(min_visible_part, state.height);
    return overlap(state.x, state.width, monitor.x, monitor.width) >= need_x &&
           overlap(state.y, state.height, monitor.y, monitor.height) >= need_y;
}

}  // namespace

std::optional<WindowState> parse_window_state(std::string_view text, std::string_view label) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
    if (!document.is_object()) return std::nullopt;
    auto entry = document.find(std::string(label));
    if (entry == document.end() || !entry->is_object()) return std::nullopt;
    WindowState state;
    // One missing or mistyped member makes the whole state void, so defaults never mix with saved
    // values.
    bool complete = read_int(*entry, "x", state.x) && read_int(*entry, "y", state.y) &&
                    read_int(*entry, "width", state.width) && read_int(*entry, "height", state.height) &&
                    read_bool(*entry, "maximized", state.maximized) &&
                    read_bool(*entry, "fullscreen", state.fullscreen) &&
                    read_bool(*entry, "decorated", state.decorated);
    if (!complete || state.width <= 0 || state.height <= 0) return std::nullopt;
    return state;
}

std::string window_state_text(std::string_view label, const WindowState& state) {
    Json entry = {{"x", state.x},
                  {"y", state.y},
                  {"width", state.width},
                  {"height", state.height},
                  {"maximized", state.maximized},
                  {"fullscreen", state.fullscreen},
                  {"decorated", state.decorated}};
    // The document starts empty, so the text holds this label's entry alone and a save drops other
    // labels' entries.
    Json document = Json::object();
    document[std::string(label)] = entry;
    return document.dump(2) + "\n";
}

WindowState fit_into_view(WindowState state, const std::vector<ScreenArea>& monitors, int min_width,
                          int min_height) {
    // The size grows first because the visibility test below depends on it. Without monitors the
    // position stays as saved.
    state.width = std::max(state.width, min_width);
    state.height = std::max(state.height, min_height);
    if (monitors.empty()) return state;
    for (const auto& monitor : monitors)
        if (shows_enough(state, monitor)) return state;
    const ScreenArea& primary = monitors.front();
    // On a primary 1920 wide at 0, a window 1200 wide starts at 360. One 2000 wide would start at
    // -40; the lower bound of 0 keeps its left edge on the monitor.
    state.x = primary.x + std::max(0, (primary.width - state.width) / 2);
    state.y = primary.y + std::max(0, (primary.height - state.height) / 2);
    return state;
}

std::optional<ScreenArea> shrink_into(ScreenArea frame, const ScreenArea& area) {
    if (frame.width <= area.width && frame.height <= area.height) return std::nullopt;
    frame.width = std::min(frame.width, area.width);
    frame.height = std::min(frame.height, area.height);
    // The sizes must be cut first: std::clamp needs its lower bound not above its upper one. A
    // frame 1300 wide at 50 in an area 1280 wide at 0 becomes 1280 wide, which leaves 0 as its
    // only position.
    frame.x = std::clamp(frame.x, area.x, area.x + area.width - frame.width);
    frame.y = std::clamp(frame.y, area.y, area.y + area.height - frame.height);
    return frame;
}

std::optional<WindowState> load_window_state(const std::filesystem::path& file, std::string_view label) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return std::nullopt;
    return parse_window_state(text.str(), label);
}

Status save_window_state(const std::filesystem::path& file, std::string_view label, const WindowState& state) {
    return write_atomically(file, window_state_text(label, state));
}

}  // namespace scoreharbour::platform
