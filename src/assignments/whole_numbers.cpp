/*
 * Reads whole numbers strictly, from JSON values or from decimal text. Anything negative,
 * fractional or out of range yields nothing instead of being rounded or cut off, and whole_u32
 * narrows only what whole_u64 has accepted.
 */
#include "assignments/whole_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "assignments/text_rules.h"

namespace scoreharbour {

std::optional<std::uint64_t> whole_u64(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    // Also true for unsigned values, which have already returned above; what remains is signed and
    // may be negative.
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < 0) return std::nullopt;
        return static_cast<std::uint64_t>(number);
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        // 2^64 itself is the first double out of range.
        if (!std::isfinite(number) || number < 0 || number >= 18446744073709551616.0 || std::trunc(number) != number)
            return std::nullopt;
        return static_cast<std::uint64_t>(number);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> whole_u32(const nlohmann::json& value) {
    auto number = whole_u64(value);
    if (!number || *number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(*number);
}

std::optional<std::uint32_t> u32_from_digits(std::string_view digits) {
    // from_chars does not accept a leading "+", so it is removed first. Only one is: "+7" gives 7,
    // "++7" gives nothing.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (!text::is_ascii_digits(digits)) return std::nullopt;
    std::uint32_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Digits alone can still overflow: 4294967296 is one too large and gives nothing.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

}  // namespace scoreharbour
