#pragma once

// Small text rules shared by assignment and project code: Unicode-aware
// trimming and case mapping over UTF-8, and the ASCII-only comparisons that
// folder and extension rules use. UTF-8 itself and white space are read as
// storage/unicode_text.h reads them; the names here are that code's own.

#include <cstddef>
#include <string>
#include <string_view>

#include "storage/unicode_text.h"

namespace scoreharbour::text {

using scoreharbour::is_valid_utf8;

// Unicode White_Space.
inline bool is_whitespace(char32_t c) { return is_white_space(c); }

inline std::string trim(std::string_view text) { return trim_white_space(text); }
inline std::string trim_end(std::string_view text) { return trim_white_space_end(text); }

// Runs of whitespace become one blank; the ends are trimmed.
std::string collapse_whitespace(std::string_view text);

// Full Unicode case mapping (one character may become several).
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

std::string ascii_lower(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);
bool is_ascii_digits(std::string_view text);  // non-empty and digits only
inline bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Unicode characters, not bytes.
std::size_t character_count(std::string_view text);
std::string first_characters(std::string_view text, std::size_t count);

// Decodes one character starting at `at`, moving `at` past it.
inline char32_t next_character(std::string_view text, std::size_t& at) { return next_code_point(text, at); }

}  // namespace scoreharbour::text
