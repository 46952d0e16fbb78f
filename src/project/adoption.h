#pragma once

// Assignment descriptions lying loose in a project's Assignments folder are
// taken into their assignment folders and then set aside in its ".history".

#include <cstdint>
#include <filesystem>

#include "lib/command_table.h"
#include "lib/result.h"

namespace scoreharbour {

// How many loose files were adopted; the first failing take-in or history
// move ends the adoption with its sentence.
Result<std::uint64_t> adopt_loose_assignment_files(const std::filesystem::path& project);

// adopt_assignment_files and count_loose_files.
void add_adoption_commands(CommandTable& table);

}  // namespace scoreharbour
