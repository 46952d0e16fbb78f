#pragma once

// The window system's application as the host assembles it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "lib/command.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/host.h"

namespace scoreharbour::platform {

using SecondInstanceHandler =
    std::function<void(const std::vector<std::string>& arguments, const std::string& working_folder)>;
using CommandRequestHandler = std::function<void(CommandRequest, Responder)>;

// Registered in start-up order; the platform calls them on the main thread.
struct AppHooks {
    SecondInstanceHandler on_second_instance;
    std::function<void()> setup;  // after the main window exists (hidden)
    CommandRequestHandler on_command;
    // A window-menu item was activated (click, access key or accelerator).
    std::function<void(const std::string& id)> on_menu;
    // Where the page's own file choosers open, and the file the user picked in one.
    std::function<std::optional<std::filesystem::path>()> chooser_start_folder;
    std::function<void(const std::filesystem::path& file)> file_chosen;
};

class Application {
public:
    virtual ~Application() = default;
    virtual MainThread& main_thread() = 0;
    virtual MainWindow& window() = 0;
    virtual PageEvents& events() = 0;
    virtual Dialogs& dialogs() = 0;
    virtual Opener& opener() = 0;
    virtual UserFolders& folders() = 0;
    virtual WindowMenu& menu() = 0;
    virtual Clipboard& clipboard() = 0;

    // Builds the application (the single-instance guard first: a later start
    // hands over its arguments here and returns 0), creates the main window
    // when the loop is ready and runs the loop until the window is gone.
    // Returns the process exit code.
    virtual int run(const AppConfig& config, AppHooks hooks) = 0;
};

}  // namespace scoreharbour::platform
