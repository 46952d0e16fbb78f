#pragma once

// What a file in or near a project is, decided by its extension, the top
// folder it lies in and the keys of its JSON.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "project/json_peek.h"

namespace scoreharbour {

enum class ProjectFileKind { Assignment, Rubric, Session, ClassList, Gradebook, Export, Other };

// `folder_label` is the folder holding the file relative to the project
// ("Rubrics/Old"); the empty label disables every folder rule.
ProjectFileKind classify_project_file(const std::filesystem::path& path, std::string_view folder_label);

// A JSON file's modification time and what its contents say, from one
// look at the file.
struct ProjectJsonLook {
    std::uint64_t modified = 0;        // as `modified_milliseconds` gives it
    std::optional<JsonPeek> contents;  // as `peek_project_json` gives it
};
ProjectJsonLook look_at_project_json(const std::filesystem::path& path);

// The classification and what it read of the file, so that the file's
// entry need not look at it again.
struct ClassifiedFile {
    ProjectFileKind kind = ProjectFileKind::Other;
    std::optional<ProjectJsonLook> look;  // when the contents decided, or could have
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
