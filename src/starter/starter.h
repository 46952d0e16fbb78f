#pragma once

// Starter material: files picked from anywhere, or assignments and files
// chosen from another course's project, copied into this project. Nothing
// at the source is moved or changed.

#include <filesystem>
#include <string>
#include <vector>

#include "lib/command_table.h"
#include "lib/result.h"
#include "project/import.h"

namespace scoreharbour {

// Canonical forms equal when both can be made; else the paths as given.
bool is_same_folder(const std::filesystem::path& a, const std::filesystem::path& b);

// Both canonical, and the path lies below the folder without being it.
bool is_strictly_inside(const std::filesystem::path& path, const std::filesystem::path& folder);

// The chosen assignments (folders in the source's Assignments folder) and
// files (anywhere below the source) copied into the project, then the
// source's categories merged into the project's marker.
Result<ImportReport> copy_starter_files(const std::filesystem::path& project, const std::filesystem::path& source,
                                        const std::vector<std::string>& assignments,
                                        const std::vector<std::string>& files);

// add_starter_files, pick_starter_source, scan_starter_source and copy_starter_files.
void add_starter_commands(CommandTable& table);

}  // namespace scoreharbour
