#pragma once

// Where a count, a version or a 32-bit field is read from JSON, any
// whole-valued number counts: 7, and also 7.0 as some writers store it.
// Where one is read from text, it is plain decimal digits.

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace scoreharbour {

// A whole number of 0 or more that fits 64 bits.
std::optional<std::uint64_t> whole_u64(const nlohmann::json& value);

// The same within the unsigned 32-bit range.
std::optional<std::uint32_t> whole_u32(const nlohmann::json& value);

// ASCII digits with one optional leading "+"; none for anything else or
// beyond the unsigned 32-bit range.
std::optional<std::uint32_t> u32_from_digits(std::string_view digits);

}  // namespace scoreharbour
