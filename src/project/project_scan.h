#pragma once

// What a folder (a project or any other) holds, as the interface learns it:
// typed folders that are missing, assignments with their sessions and
// exports, and the project's files sorted into lists by kind. Only reads.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assignments/assignment_folders.h"
#include "lib/result.h"
#include "project/file_entries.h"

namespace scoreharbour {

// Each of the six file lists keeps this many entries, newest first.
inline constexpr std::size_t scan_list_limit = 200;

// A scan looks at this many folder entries at most (files and folders of the
// walk, and assignment folders), far more than a college course holds, so a
// folder such as "/" set as the project is not walked for ever.
inline constexpr std::size_t scan_entry_limit = 20000;

struct ProjectScan {
    std::string path;
    std::string name;
    bool is_project = false;
    std::vector<ProjectFileEntry> rubrics;
    std::vector<ProjectFileEntry> sessions;
    std::vector<ProjectFileEntry> class_lists;
    std::vector<ProjectFileEntry> gradebooks;
    std::vector<ProjectFileEntry> exports;
    std::vector<ProjectFileEntry> others;
    std::vector<std::string> missing_folders;
    std::uint64_t loose_assignment_files = 0;
    std::vector<AssignmentSummary> assignments;
    nlohmann::json categories = nlohmann::json::object();
    // The walk met `scan_entry_limit` and left the rest unlooked at.
    bool stopped_early = false;
};

Result<ProjectScan> scan_project(const std::filesystem::path& folder);

nlohmann::ordered_json project_scan_json(const ProjectScan& scan);

}  // namespace scoreharbour
