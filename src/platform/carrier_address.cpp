/*
 * Splits a request's address into host and path, then the path into a kind of request and a name.
 * The path stays percent-encoded until its query is cut off and its prefix matched, so an encoded
 * "?" or "/" in a name is not taken for a separator. Both public decoders share one loop and
 * differ in what a malformed escape does.
 */
#include "platform/carrier_address.h"

namespace scoreharbour::platform {

namespace {

// The value of a hex digit in either case, or -1 for another character, which escaped_byte tests
// for.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte of the escape "%XY" at `at`, when one stands there.
std::optional<char> escaped_byte(std::string_view text, std::size_t at) {
    // Both digits must lie inside the text: "%4A" gives 4 * 16 + 10 = 74, the letter J, while "%4"
    // at the end is no escape.
    if (text[at] != '%' || at + 2 >= text.size()) return std::nullopt;
    int high = hex_value(text[at + 1]);
    int low = hex_value(text[at + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<char>(high * 16 + low);
}

enum class MalformedEscape { Refuse, Keep };

std::optional<std::string> decode(std::string_view text, MalformedEscape malformed) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (auto byte = escaped_byte(text, i)) {
            out += *byte;
            // With the loop's own step this passes all three characters of the escape.
            i += 2;
            continue;
        }
        if (text[i] == '%' && malformed == MalformedEscape::Refuse) return std::nullopt;
        out += text[i];
    }
    return out;
}

}  // namespace

std::optional<std::string> percent_decode(std::string_view text) { return decode(text, MalformedEscape::Refuse); }

// Keep never makes decode return empty, so the result can be dereferenced unchecked.
std::string percent_decode_lenient(std::string_view text) { return *decode(text, MalformedEscape::Keep); }

std::optional<SchemeAddress> parse_scheme_address(std::string_view uri) {
    auto scheme_end = uri.find("://");
    if (scheme_end == std::string_view::npos) return std::nullopt;
    auto rest = uri.substr(scheme_end + 3);
    auto path_start = rest.find('/');
    SchemeAddress address;
    address.host = std::string(rest.substr(0, path_start));
    // An address with nothing after its host has the path "/".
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
    // Decoded last: "/command/a%3Fb" names "a?b". A malformed escape refuses the whole path.
    auto name = percent_decode(encoded);
    if (!name) return std::nullopt;
    target.name = std::move(*name);
    return target;
}

}  // namespace scoreharbour::platform
