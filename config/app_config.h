#pragma once

// The built-in configuration: fixed at build time, created once at start-up
// and only read afterwards.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/page_permissions.h"

namespace scoreharbour {

struct SemanticVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
};

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

struct MainWindowConfig {
    std::string label = "main";
    std::string title;
    std::string url = "index.html";
    double width = 1400;
    double height = 900;
    double min_width = 1024;
    double min_height = 700;
    bool center = true;
    bool visible = false;
    bool drag_drop_enabled = false;
    Rgba background_color{243, 243, 243, 255};
};

// The page is served with a strict policy: scripts only from the app's own
// origin, no eval, nothing loaded from elsewhere.
struct SecurityConfig {
    std::string content_security_policy;
};

struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::string author;
    std::string description;
    std::string package_name;
};

struct AppConfig {
    std::string name;
    std::string version_text;
    SemanticVersion version;
    std::string identifier;
    MainWindowConfig main_window;
    SecurityConfig security;
    std::string interface_dir;
    std::vector<std::string> icons;
    PackageInfo package;
    PagePermissions permissions;
    // The scheme that serves the embedded files and the one that carries commands.
    std::string page_scheme;
    std::string page_host;
    std::string command_scheme;

    std::string page_origin() const { return page_scheme + "://" + page_host; }
    std::string start_url() const { return page_origin() + "/" + main_window.url; }
};

// Throws std::runtime_error when a built-in literal does not parse.
AppConfig make_app_config();

SemanticVersion parse_semantic_version(std::string_view text);

}  // namespace scoreharbour
