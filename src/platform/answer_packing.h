#pragma once

// Large command answers travel packed (raw deflate). The engine hands an
// answer of our scheme to the page 8 KiB at a time, one message between its
// processes each, so a grade book of 1.4 MB took 175 of them and about a
// tenth of a second on a quiet machine; packed, it takes a tenth as many.

#include <optional>
#include <string>
#include <string_view>

#include "lib/command.h"

namespace scoreharbour::platform {

// Smaller answers are sent as they are: packing them saves no time.
inline constexpr std::size_t kPackAnswersFrom = 64 * 1024;

// The request header by which the page says it unpacks, with this value, and
// the answer header that says an answer was packed.
inline constexpr const char* kAcceptPackingHeader = "x-accept-packing";
inline constexpr const char* kPackingHeader = "X-Answer-Packing";
inline constexpr const char* kPacking = "deflate-raw";

bool page_unpacks(const Headers& request_headers);

// The packed form of `text`; empty when `text` is below kPackAnswersFrom or
// packing fails or does not make it smaller.
std::optional<std::string> packed_answer(std::string_view text);

}  // namespace scoreharbour::platform
