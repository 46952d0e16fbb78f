#include "assignments/whole_numbers.h"

#include <cmath>
#include <limits>

namespace scoreharbour {

std::optional<std::uint64_t> whole_u64(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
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

}  // namespace scoreharbour
