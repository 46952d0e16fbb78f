#pragma once

// Small text rules shared by assignment and project code: Unicode-aware
// trimming and case mapping over UTF-8, and the ASCII-only comparisons that
// folder and extension rules use.

#include <cstddef>
#include <string>
#include <string_view>

namespace scoreharbour::text {

bool is_valid_utf8(std::string_view text);

// Unicode White_Space.
bool is_whitespace(char32_t c);

std::string trim(std::string_view text);
std::string trim_start(std::string_view text);
std::string trim_end(std::string_view text);

// Runs of whitespace become one blank; the ends are trimmed.
std::string collapse_whitespace(std::string_view text);

// Full Unicode case mapping (one character may become several).
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

std::string ascii_lower(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);
bool is_ascii_digits(std::string_view text);  // non-empty and digits only

// Unicode characters, not bytes.
std::size_t character_count(std::string_view text);
std::string first_characters(std::string_view text, std::size_t count);

// Decodes one character of valid UTF-8 starting at `at`, moving `at` past it.
char32_t next_character(std::string_view text, std::size_t& at);

}  // namespace scoreharbour::text
