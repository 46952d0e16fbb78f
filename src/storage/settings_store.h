#pragma once

// The page's settings: a flat map of strings, kept as settings.json.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "lib/result.h"

namespace scoreharbour {

// Ordered by key, byte by byte in UTF-8.
using SettingsMap = std::map<std::string, std::string>;

// The file form: "{}" when empty, else one entry per line, two blanks in,
// in key order; no newline after the closing brace.
std::string render_settings(const SettingsMap& settings);

// The map in `text`, or the reader's description of why it is none. A key
// given twice keeps its later value.
Result<SettingsMap> parse_settings(std::string_view text);

// The map in the file; the empty map when there is no file. Messages:
// "Could not read {}: {}", "Settings file {} is damaged: {}".
Result<SettingsMap> read_settings_file(const std::filesystem::path& file);

// Replaces the whole file with `settings`.
Status write_settings_file(const std::filesystem::path& file, const SettingsMap& settings);

}  // namespace scoreharbour
