/*
 * Brings the main window forward on a later start, and shows it after a delay if it is still
 * hidden. Window calls of the delayed path are posted to the main thread; the waiting happens on a
 * detached thread.
 */
#include "lib/startup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

namespace scoreharbour {

void fatal(std::string_view message) {
    // The precision bounds the read, as a string_view need not end in a null byte.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::_Exit(101);
}

void focus_main_window(platform::MainWindow& window) {
    if (!window.exists()) return;
    window.unminimize();
    window.focus();
}

void on_second_instance(HostContext& context, const std::vector<std::string>& arguments,
                        const std::string& working_folder) {
    focus_main_window(context.window);
    std::filesystem::path folder = working_folder;
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::current_path(error);
    }
    if (auto document = find_launch_file(arguments, folder)) context.events.emit("open-file", *document);
}

void show_window_if_hidden(platform::MainWindow& window) {
    if (!window.exists()) return;
    auto visible = window.is_visible();
    // An unknown visibility leaves the window alone, just as a visible one does.
    if (!visible || *visible) return;
    window.show();
    window.focus();
}

void setup_app(HostContext& context, std::chrono::milliseconds delay) {
    platform::MainThread& main_thread = context.main_thread;
    platform::MainWindow& window = context.window;
    try {
        // Nothing joins this thread, so the main thread object and the window must outlive the
        // delay.
        std::thread([&main_thread, &window, delay] {
            std::this_thread::sleep_for(delay);
            main_thread.post([&window] { show_window_if_hidden(window); });
        }).detach();
    } catch (const std::system_error&) {
        fatal("failed to spawn thread");
    }
}

}  // namespace scoreharbour
