#pragma once

// Putting a project in order in one run: duplicate assignment folders
// merged, stray files moved into place, duplicate rubrics set aside, loose
// files taken in, folders named by their code alone given their full name.
// Only byte-identical copies, system files of merged folders and emptied
// folders are deleted; every differing copy goes into a ".history" folder.

#include <filesystem>

#include "lib/command_table.h"
#include "project/import.h"

namespace scoreharbour {

ImportReport tidy_project_folder(const std::filesystem::path& project);

// Moves everything below `source` to the same place below `destination`;
// differing copies go into the ".history" of `keeping`. Links to folders
// are moved as one entry, never entered.
void merge_folder_contents(const std::filesystem::path& source, const std::filesystem::path& destination,
                           const std::filesystem::path& keeping, ImportReport& report);

// One file to `destination`: moved when the name is free, deleted when an
// identical file is there, else kept in the ".history" of `keeping`.
void move_file_into_place(const std::filesystem::path& source, const std::filesystem::path& destination,
                          const std::filesystem::path& keeping, ImportReport& report);

// tidy_plan and tidy_project.
void add_tidy_commands(CommandTable& table);

}  // namespace scoreharbour
