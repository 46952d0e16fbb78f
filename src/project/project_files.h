#pragma once

// The checks that stand between a path the page sends and a file of the
// project: rubric and gradebook files, the save target of a kind, and files
// that may be read or opened at all.

#include <filesystem>
#include <string>
#include <string_view>

#include "lib/result.h"

namespace scoreharbour {

// The path as given, when it names a JSON file directly in the project's
// Rubrics or Gradebooks folder (the file itself need not exist).
Result<std::filesystem::path> require_rubric_or_gradebook_file(const std::filesystem::path& project,
                                                               const std::filesystem::path& path);

// Where `save_to_project` writes "<fileName>.json" for the kind "rubrics" or "gradebooks".
Result<std::filesystem::path> project_save_target(const std::filesystem::path& project, std::string_view kind,
                                                  std::string_view file_name);

// Paths that travel inside session documents may come from anyone: only a
// regular file lying inside a project folder (found by walking up from its
// resolved path) is read or opened. The failure is the cause alone.
Status require_file_in_a_project(const std::filesystem::path& path);

}  // namespace scoreharbour
