#pragma once

// UTF-8 and Unicode white space: the small amount of text handling that file
// names, header values and the checks on paths need.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scoreharbour {

bool is_valid_utf8(std::string_view bytes);

// Each invalid sequence (its maximal valid-looking prefix) becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// The code points of `bytes`, read as by `utf8_lossy`.
std::u32string utf8_code_points(std::string_view bytes);

// The code point at `at`, read as by `utf8_lossy`; moves `at` past it.
char32_t next_code_point(std::string_view bytes, std::size_t& at);

std::string to_utf8(std::u32string_view code_points);

// The Unicode White_Space property.
bool is_white_space(char32_t c);

bool is_blank_text(std::string_view text);

// Without the white space at both ends, or at the end only; the bytes kept
// are those given.
std::string trim_white_space(std::string_view text);
std::string trim_white_space_end(std::string_view text);

}  // namespace scoreharbour
