#pragma once

// The rest of the desktop the host reaches: the system's opener, the user's
// folders and the window menu.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lib/result.h"

namespace scoreharbour::platform {

// The system's default handler for links, files and folders. Never a shell.
class Opener {
public:
    virtual ~Opener() = default;
    virtual Status open_uri(const std::string& uri) = 0;
    virtual Status open_path(const std::filesystem::path& path) = 0;
};

class UserFolders {
public:
    virtual ~UserFolders() = default;
    // The user's Documents folder; empty with the reason when there is none.
    virtual Result<std::filesystem::path> documents() const = 0;
    // The program's own application-data folder (window state).
    virtual std::filesystem::path app_data() const = 0;
};

// The picture on the system clipboard. The web view hands a page's paste of
// a picture over without the picture, so the page asks for it here.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The picture as PNG bytes; empty when the clipboard holds none. Main thread only.
    virtual std::vector<std::uint8_t> image_png() = 0;
};

// The parts of the window menu that change at run time. Main thread only.
class WindowMenu {
public:
    virtual ~WindowMenu() = default;
    virtual void set_recent_files(const std::vector<std::string>& paths) = 0;
};

}  // namespace scoreharbour::platform
