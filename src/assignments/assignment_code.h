#pragma once

// The one reading of names such as "A3 - Essay - v002": a letter, a number,
// a name and, sometimes, a version.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scoreharbour {

struct ParsedAssignmentCode {
    std::string letter;  // one upper-case ASCII letter
    std::uint32_t number = 0;
    std::string name;
    std::optional<std::string> version;  // at least three digits, as in "002"

    bool operator==(const ParsedAssignmentCode&) const = default;
};

std::optional<ParsedAssignmentCode> parse_assignment_code(std::string_view text);

// The version digits written with at least three digits: 2 gives "002".
std::string padded_version(std::uint64_t value);

}  // namespace scoreharbour
