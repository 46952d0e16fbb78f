#pragma once

// How the scan and the assignment summaries describe one file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "project/json_peek.h"

namespace scoreharbour {

struct ProjectFileEntry {
    std::string path;
    std::string name;       // the stem, else the file name
    std::string file_name;  // empty when not valid Unicode
    std::string folder;     // the folder label
    std::uint64_t modified = 0;
};

struct SessionFileEntry {
    ProjectFileEntry file;
    std::optional<std::string> version;
    std::optional<std::uint64_t> students;
    std::optional<std::uint64_t> graded;
};

ProjectFileEntry make_file_entry(const std::filesystem::path& path, std::string_view folder_label);
// The same with the modification time already read.
ProjectFileEntry make_file_entry(const std::filesystem::path& path, std::string_view folder_label,
                                 std::uint64_t modified);

// The entry plus the version and counts read from the session the file holds.
SessionFileEntry session_file_summary(ProjectFileEntry entry, const std::filesystem::path& path);
// The same from the file's contents when they were already read
// (`peek_project_json`); nothing stands for a file that could not be read.
SessionFileEntry session_file_summary(ProjectFileEntry entry, const std::filesystem::path& path,
                                      const std::optional<JsonPeek>& contents);

// The members of a file's JSON that its session entry is read from.
const JsonPeekRequest& session_request();

// What the session snapshot itself says of its version: a string as it is, a
// whole number as at least three digits.
std::optional<std::string> snapshot_version(const nlohmann::json& snapshot);
std::optional<std::string> snapshot_version(const JsonPeek& snapshot);

nlohmann::ordered_json file_entry_json(const ProjectFileEntry& entry);
nlohmann::ordered_json session_entry_json(const SessionFileEntry& entry);

}  // namespace scoreharbour
