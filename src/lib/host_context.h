#pragma once

// Everything a command handler may reach besides its arguments. Passed in,
// never global, so tests can hand over fakes.

#include "config/app_config.h"
#include "dialogs/start_folders.h"
#include "files/launch_file.h"
#include "menu/zoom.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/host.h"

namespace scoreharbour {

struct HostContext {
    const AppConfig& config;
    platform::MainThread& main_thread;
    platform::MainWindow& window;
    platform::PageEvents& events;
    platform::Dialogs& dialogs;
    platform::Opener& opener;
    platform::UserFolders& folders;
    platform::WindowMenu& menu;
    platform::Clipboard& clipboard;
    LaunchFile& launch_file;
    Zoom& zoom;
    StartFolders& start_folders;
};

}  // namespace scoreharbour
