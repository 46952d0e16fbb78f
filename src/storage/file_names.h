#pragma once

// The rules that make names for files and folders.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace scoreharbour {

inline constexpr std::size_t usable_name_length = 120;

// Every character that a Windows file name may not hold (< > : " / \ | ? *
// and the control characters U+0000-U+001F, U+007F-U+009F) becomes a blank.
std::string replace_forbidden_name_chars(std::string_view text);

// `text` made into a name usable for a file or folder: forbidden characters
// blanked, white space runs joined into single blanks, trailing full stops
// and blanks removed, then cut to 120 characters. Nothing when no name is
// left; each caller words its own refusal.
std::optional<std::string> usable_file_name(std::string_view text);

// "\"{}\" is not a usable file name." with the text as the caller got it.
std::string unusable_file_name_message(std::string_view text);

// A file name split for making related names: the stem ("file" when there is
// none or it is not UTF-8) and "." plus the last extension (or empty).
struct NameParts {
    std::string stem;
    std::string extension;
};
NameParts split_file_name(const std::filesystem::path& path);

// Numbered names tried before a search gives up.
inline constexpr unsigned unique_name_tries = 10000;

// Why no free name was found; callers put it after their own words.
inline constexpr std::string_view no_free_name_cause = "no free name is left for it";

// `path` itself when nothing (not even a dangling link) is there, else the
// first free "<stem> (<n>)<extension>" beside it for n = 2, 3, ... up to
// `unique_name_tries`. Nothing when all are taken or the path holds a NUL,
// where the system would cut every candidate back to a name that exists.
std::optional<std::filesystem::path> unique_file_name(const std::filesystem::path& path);

// A free name can be taken between our look and our placement of a file;
// then we look again, this many times.
inline constexpr int placement_attempts = 100;

// Whether the text holds a control character (U+0000-U+001F, U+007F-U+009F),
// which no name of a file or folder may hold.
bool holds_control_character(std::string_view text);

// "{} holds a control character, which no file or folder name may hold."
// with each control character shown as U+FFFD.
std::string control_character_message(std::string_view text);

}  // namespace scoreharbour
