#pragma once

// The raw-body convention: the request body is one file's bytes and the
// other arguments travel as percent-encoded request headers.

#include <optional>
#include <string>
#include <string_view>

#include "lib/command.h"

namespace scoreharbour {

// What a raw-body command answers to a JSON request.
inline constexpr std::string_view expected_file_contents_message = "Expected file contents";

enum class BlankHeader { Absent, Kept };

// The decoded text of a header: absent when missing or holding a byte
// outside visible ASCII and tab; "%" with two hex digits gives that byte,
// any other "%" and "+" stay; the bytes are read as UTF-8 with U+FFFD for
// faults. A value that is blank then counts as absent unless `blank` keeps it.
std::optional<std::string> header_text(const Headers& headers, std::string_view name,
                                       BlankHeader blank = BlankHeader::Absent);

}  // namespace scoreharbour
