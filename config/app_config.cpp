/*
 * Assigns the literals first and derives the rest from fields already set: the window title from
 * the name, the version numbers from the version text, one policy directive from the command
 * scheme. The version text goes through a strict three-part parser, so a malformed one throws
 * instead of yielding a partly filled version.
 */
#include "config/app_config.h"

#include <charconv>
#include <stdexcept>

namespace scoreharbour {

SemanticVersion parse_semantic_version(std::string_view text) {
    std::array<std::uint32_t, 3> parts{};
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto [next, error] = std::from_chars(cursor, end, parts[i]);
        // An unsigned read takes no sign or leading blank and reports overflow, so "-1.0.0",
        // "1..2" and a part above 4294967295 all throw.
        if (error != std::errc{} || next == cursor)
            throw std::runtime_error("invalid version " + std::string(text));
        cursor = next;
        if (i + 1 < parts.size()) {
            if (cursor == end || *cursor != '.') throw std::runtime_error("invalid version " + std::string(text));
            ++cursor;
        }
    }
    // The whole text must be used up: "0.1.0-beta" stops at the '-' and throws.
    if (cursor != end) throw std::runtime_error("invalid version " + std::string(text));
    return {parts[0], parts[1], parts[2]};
}

AppConfig make_app_config() {
    AppConfig config;
    config.name = "ScoreHarbour";
    config.version_text = "0.1.0";
    config.version = parse_semantic_version(config.version_text);
    config.identifier = "app.scoreharbour.desktop";
    config.main_window.title = config.name;
    config.page_scheme = "scoreharbour";
    config.page_host = "app";
    config.command_scheme = "scoreharbour-ipc";
    // Reads command_scheme, which must be set by now, or connect-src would lack the scheme that
    // carries commands.
    config.security.content_security_policy =
        "default-src 'none'; "
        "script-src 'self'; "
        "worker-src 'self' blob:; "
        "style-src 'self' 'unsafe-inline'; "
        "img-src 'self' data: blob:; "
        "font-src 'self' data:; "
        "connect-src 'self' " + config.command_scheme + ": data: blob:; "
        "frame-src 'self' blob:; "
        "media-src 'self' data: blob:; "
        "object-src 'none'; base-uri 'none'; form-action 'none'";
    config.interface_dir = "../build";
    config.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.svg"};
    config.package = {"ScoreHarbour", config.version, "ScoreHarbour", "ScoreHarbour Desktop", "scoreharbour"};
    config.permissions = make_page_permissions(config.main_window.label);
    return config;
}

}  // namespace scoreharbour
