#pragma once

// Assignment folders inside a project's "Assignments" folder: finding and
// listing them, reading one back as a summary, writing its assignment.json,
// creating one and renaming one after its info.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assignments/assignment_info.h"
#include "lib/result.h"
#include "project/file_entries.h"

namespace scoreharbour {

inline constexpr const char* assignments_folder_name = "Assignments";
inline constexpr const char* assignment_file_name = "assignment.json";
inline constexpr const char* assignment_rubric_name = "rubric.json";
inline constexpr const char* sessions_folder_name = "Sessions";
inline constexpr const char* exports_folder_name = "Exports";

struct AssignmentSummary {
    std::string path;
    std::optional<nlohmann::json> details;  // the whole assignment.json when it holds details
    std::string folder;
    AssignmentInfo info;
    std::optional<std::string> rubric;
    std::vector<SessionFileEntry> sessions;
    std::vector<ProjectFileEntry> exports;
    std::uint64_t modified = 0;
    std::uint64_t details_saved = 0;
};

nlohmann::ordered_json assignment_summary_json(const AssignmentSummary& summary);

// `usable_file_name` of the folder text, never beginning "." or "~".
std::optional<std::string> assignment_folder_name(const AssignmentInfo& info);

// The assignment argument as given, once it is known to name a folder
// directly inside the project's Assignments folder.
Result<std::filesystem::path> find_assignment_folder(const std::filesystem::path& project,
                                                     const std::filesystem::path& assignment);

// Sorted by path; never fails. Linked folders are not listed: commands that
// change folders work only on folders that lie in the project.
std::vector<std::filesystem::path> list_assignment_folders(const std::filesystem::path& project);

// The file as it was, then the details' keys, then the six info keys and `app`.
// A file that cannot be built on is replaced, after a copy in ".history";
// one that would be too large to be read back is not written.
Status write_assignment_file(const std::filesystem::path& folder, const AssignmentInfo& info,
                             const nlohmann::json* details = nullptr);

AssignmentSummary read_assignment_summary(const std::filesystem::path& folder);

Result<std::filesystem::path> create_assignment_folder(const std::filesystem::path& project,
                                                       const AssignmentInfo& info);

// The new path after a rename, nothing when no rename was needed or possible.
Result<std::optional<std::filesystem::path>> rename_assignment_folder(const std::filesystem::path& folder);

// The order of the scan's assignments: set orders first.
bool compare_assignment_summaries(const AssignmentSummary& a, const AssignmentSummary& b);

// A path without a trailing separator, so that its last part is its name.
std::filesystem::path without_trailing_separator(const std::filesystem::path& path);

}  // namespace scoreharbour
