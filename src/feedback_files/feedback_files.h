#pragma once

// Files attached to a student's feedback, stored in the project one folder
// per student: under the assignment's "Feedback Files" when one is given,
// else under the project's.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "lib/command_table.h"
#include "lib/result.h"

namespace scoreharbour {

inline constexpr const char* feedback_folder_name = "Feedback Files";

// The student's feedback folder (not created yet).
Result<std::filesystem::path> feedback_folder(const std::filesystem::path& project,
                                              const std::optional<std::string>& assignment, std::string_view student);

// The name a stored file takes: usable, at most 120 characters, and when it
// must be cut the cut falls on the stem so the extension stays.
std::optional<std::string> feedback_file_name(std::string_view name);

// A free path for `name` inside the folder, which now exists.
Result<std::filesystem::path> feedback_target_path(const std::filesystem::path& folder, std::string_view name);

// path, fileName and size of a stored file.
nlohmann::ordered_json feedback_file_json(const std::filesystem::path& stored);

// add_feedback_file and pick_feedback_files.
void add_feedback_commands(CommandTable& table);

}  // namespace scoreharbour
