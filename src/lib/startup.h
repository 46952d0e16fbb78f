#pragma once

// Start-up pieces around the main window: second starts and the show fallback.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "lib/host_context.h"

namespace scoreharbour {

// Writes one line to the error output and ends the process with exit code 101.
[[noreturn]] void fatal(std::string_view message);

void focus_main_window(platform::MainWindow& window);

// A later start of the program: bring the window forward (a hidden window
// stays hidden) and hand its document to the page.
void on_second_instance(HostContext& context, const std::vector<std::string>& arguments,
                        const std::string& working_folder);

// The start-up hook: starts the thread that shows the window if the page
// has not after `delay`.
void setup_app(HostContext& context, std::chrono::milliseconds delay = std::chrono::seconds(4));

// What the fallback thread does once the delay has passed (on the main thread).
void show_window_if_hidden(platform::MainWindow& window);

}  // namespace scoreharbour
