#pragma once

// Reading and composing JSON text. One nesting limit for everything the host
// reads, so no stored file can make a later start or scan fall over.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lib/command.h"
#include "lib/result.h"

namespace scoreharbour {

// Arrays and objects may nest this deep; one level more is refused.
inline constexpr std::size_t max_json_nesting = 127;

// Why `text` is not one JSON value with only JSON white space around it (the
// reader's description, with line and column), or nothing when it is.
// Builds no value, so it suits large texts that are stored unchanged.
std::optional<std::string> json_fault(std::string_view text);

// One JSON value, or the same description as `json_fault`.
Result<Json> parse_json_text(std::string_view text);

// JSON the host composes: two-space indent, keys in byte order, no newline
// at the end.
std::string compose_json(const Json& value);

}  // namespace scoreharbour
