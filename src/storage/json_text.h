#pragma once

// Reading and composing JSON text. One nesting limit for everything the host
// reads, so no stored file can make a later start or scan fall over.

#include <cstddef>
#include <string>
#include <string_view>

#include "lib/command.h"
#include "lib/result.h"

namespace scoreharbour {

// Arrays and objects may nest this deep; one level more is refused.
inline constexpr std::size_t max_json_nesting = 127;

// Succeeds when `text` is one JSON value with only JSON white space around
// it; the failure is the reader's description, with line and column. Builds
// no value, so it suits large texts that are stored unchanged.
Status check_json_text(std::string_view text);

// One JSON value, or the same description as `check_json_text`.
Result<Json> parse_json_text(std::string_view text);

// JSON the host composes: two-space indent, keys in byte order, no newline
// at the end.
std::string compose_json(const Json& value);

}  // namespace scoreharbour
