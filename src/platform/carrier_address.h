#pragma once

// Parsing of the addresses the web view asks our two schemes for, and the
// percent-decoding of what the carrier sends (addresses and header values).

#include <optional>
#include <string>
#include <string_view>

namespace scoreharbour::platform {

struct SchemeAddress {
    std::string host;
    std::string path;  // still percent-encoded, with its leading "/"
};

std::optional<SchemeAddress> parse_scheme_address(std::string_view uri);

// "/command/<name>" or "/window/<operation>", the last part percent-decoded.
struct CarrierTarget {
    enum class Kind { Command, WindowOperation } kind;
    std::string name;
};
std::optional<CarrierTarget> parse_carrier_path(std::string_view path);

// Percent-decoding; empty when an escape is malformed.
std::optional<std::string> percent_decode(std::string_view text);

// The same for header values: a "%" without two hex digits after it stays.
std::string percent_decode_lenient(std::string_view text);

}  // namespace scoreharbour::platform
