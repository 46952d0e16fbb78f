#pragma once

// Saving a file the page produced wherever the user chooses.

#include <filesystem>
#include <string_view>
#include <vector>

#include "lib/command_table.h"

namespace scoreharbour {

// The proposed name's own extension first ("XLSX file" for "grades.xlsx"),
// then "All files".
std::vector<platform::FileFilter> download_filters(std::string_view file_name);

// The bytes straight into `path`, created or replaced; no folder is made.
// "Could not save {}: {}".
Status write_download(const std::filesystem::path& path, const Bytes& bytes);

// save_download: the raw body is the file, its proposed name in a header.
void add_download_commands(CommandTable& table);

}  // namespace scoreharbour
