#pragma once

// Names for what the user creates in a project: usable as file names and
// never hidden from later listings (which skip names beginning "." or "~").

#include <optional>
#include <string>
#include <string_view>

namespace scoreharbour {

// `usable_file_name`, with any leading full stops, tildes and blanks of
// its result removed; nothing when nothing is left.
std::optional<std::string> visible_file_name(std::string_view text);

}  // namespace scoreharbour
