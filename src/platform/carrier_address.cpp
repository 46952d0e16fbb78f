#include "platform/carrier_address.h"

namespace scoreharbour::platform {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hex_value(text[i + 1]);
        int low = hex_value(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::optional<SchemeAddress> parse_scheme_address(std::string_view uri) {
    auto scheme_end = uri.find("://");
    if (scheme_end == std::string_view::npos) return std::nullopt;
    auto rest = uri.substr(scheme_end + 3);
    auto path_start = rest.find('/');
    SchemeAddress address;
    address.host = std::string(rest.substr(0, path_start));
    std::string_view path = path_start == std::string_view::npos ? std::string_view("/") : rest.substr(path_start);
    auto query = path.find_first_of("?#");
    if (query != std::string_view::npos) path = path.substr(0, query);
    address.path = std::string(path);
    return address;
}

std::optional<CarrierTarget> parse_carrier_path(std::string_view path) {
    constexpr std::string_view command_prefix = "/command/";
    constexpr std::string_view window_prefix = "/window/";
    CarrierTarget target{};
    std::string_view encoded;
    if (path.starts_with(command_prefix)) {
        target.kind = CarrierTarget::Kind::Command;
        encoded = path.substr(command_prefix.size());
    } else if (path.starts_with(window_prefix)) {
        target.kind = CarrierTarget::Kind::WindowOperation;
        encoded = path.substr(window_prefix.size());
    } else {
        return std::nullopt;
    }
    auto name = percent_decode(encoded);
    if (!name) return std::nullopt;
    target.name = std::move(*name);
    return target;
}

}  // namespace scoreharbour::platform
