#pragma once

// What a file in or near a project is, decided by its extension, the top
// folder it lies in and the keys of its JSON.

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "project/json_peek.h"

namespace scoreharbour {

enum class ProjectFileKind { Assignment, Rubric, Session, ClassList, Gradebook, Export, Other };

// `folder_label` is the folder holding the file relative to the project
// ("Rubrics/Old"); the empty label disables every folder rule.
ProjectFileKind classify_project_file(const std::filesystem::path& path, std::string_view folder_label);

// The classification and what it read of the file, so that a session
// file's entry need not read it again.
struct ClassifiedFile {
    ProjectFileKind kind = ProjectFileKind::Other;
    bool read = false;                 // whether the contents were looked at
    std::optional<JsonPeek> contents;  // when they were, and are valid JSON
};
ClassifiedFile classify_and_peek(const std::filesystem::path& path, std::string_view folder_label);

// By contents alone: what the keys of a parsed JSON file say, or nothing.
std::optional<ProjectFileKind> kind_by_contents(const nlohmann::json& value);
std::optional<ProjectFileKind> kind_by_contents(const JsonPeek& contents);

// The members of a JSON file that its kind and its session entry are read
// from, read in one pass: a regular file no larger than 20 MiB, read as
// `read_json_file` reads it; nothing for any other file.
std::optional<JsonPeek> peek_project_json(const std::filesystem::path& path);

bool is_session_file(const std::filesystem::path& path);

// The last extension without its dot, ASCII letters lower-cased; empty when
// there is none or it is not valid Unicode.
std::string lower_extension(const std::filesystem::path& path);

// The first part of a folder label, ASCII letters lower-cased.
std::string top_folder(std::string_view folder_label);

}  // namespace scoreharbour
