#pragma once

// What the host reads of an Assignment Details record: its title, number
// and description. Every other key is carried through unread.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "assignments/assignment_info.h"

namespace scoreharbour {

// The key `assignmentTitle` marks an object as Assignment Details, whatever its value.
bool holds_details(const nlohmann::json& value);

AssignmentInfo info_from_details(const nlohmann::json& details);

// The plain text of an HTML description, at most 240 characters.
std::string plain_description(std::string_view html);

// `info_from_details` with a name chosen from the details' other title
// members, else from the source file's name, never a bare code.
AssignmentInfo pick_assignment_title(const nlohmann::json& details,
                                     const std::optional<std::filesystem::path>& source_file);

// "&", "<" and ">" only.
std::string escape_html(std::string_view text);

}  // namespace scoreharbour
