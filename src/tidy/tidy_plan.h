#pragma once

// What a tidy would do to a project, found without changing anything: the
// finders that the plan and the tidy share, and the plan itself.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>


namespace scoreharbour {

struct DuplicateAssignments {
    std::string code;  // "A3"
    std::filesystem::path keep;
    std::vector<std::filesystem::path> merge;  // in merge order
};

// Assignment folders sharing a code, one group per code in code order.
std::vector<DuplicateAssignments> group_duplicate_assignments(const std::filesystem::path& project);

// Assignment, rubric, session, class-list and gradebook files in the
// project folder itself, then the sessions in its "Sessions" folder.
std::vector<std::filesystem::path> find_loose_project_files(const std::filesystem::path& project);

// Sessions and assignment descriptions lying directly in an assignment folder.
std::vector<std::filesystem::path> find_stray_files(const std::filesystem::path& assignment_folder);

// Rubric files that repeat an older one byte for byte, in age order.
std::vector<std::filesystem::path> find_duplicate_rubrics(const std::filesystem::path& project);

// The kept folder first: full names, then saved details, then more
// sessions, then the name byte by byte.
bool compare_assignment_folders(const std::filesystem::path& a, const std::filesystem::path& b);

// The oldest first, then the shorter name, then the name byte by byte.
bool compare_files_by_age(const std::filesystem::path& a, const std::filesystem::path& b);

// "thumbs.db", ".ds_store" and "desktop.ini" in any letter case.
bool is_system_file(const std::filesystem::path& path);

// [current name, new name] of a folder named by its code alone.
std::optional<std::pair<std::string, std::string>> planned_rename(const std::filesystem::path& folder);

struct DuplicateGroupNames {
    std::string code;
    std::string keep;
    std::vector<std::string> merge;
};

struct TidyPlan {
    std::uint64_t loose = 0;
    std::vector<DuplicateGroupNames> duplicates;
    std::uint64_t stray = 0;
    std::uint64_t duplicate_rubrics = 0;
    std::vector<std::pair<std::string, std::string>> renames;

    std::uint64_t total() const;
};

TidyPlan build_tidy_plan(const std::filesystem::path& project);

nlohmann::ordered_json tidy_plan_json(const TidyPlan& plan);

// A folder's last path part as text, "" when it is not valid text.
std::string folder_name_text(const std::filesystem::path& folder);

}  // namespace scoreharbour
