#pragma once

// The short description of one assignment that crosses the command interface
// and lives in assignment.json, and the code and folder name it implies.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace scoreharbour {

struct AssignmentInfo {
    std::string letter;
    std::uint32_t number = 0;
    std::string name;
    std::string description;
    std::string category;
    std::uint32_t order = 0;

    bool operator==(const AssignmentInfo&) const = default;
};

// Every key optional; a key present with null or a value of the wrong type
// (a number that is not a whole number in the unsigned 32-bit range) makes
// the whole value unreadable.
std::optional<AssignmentInfo> read_assignment_info(const nlohmann::json& value);

// The six keys, each set.
nlohmann::ordered_json assignment_info_json(const AssignmentInfo& info);

// Sets the six keys into an existing object, replacing same-named ones.
void put_assignment_info(nlohmann::json& object, const AssignmentInfo& info);

struct AssignmentCode {
    std::string letter;
    std::uint32_t number = 0;

    bool operator==(const AssignmentCode&) const = default;
    std::string text() const { return letter + std::to_string(number); }
};

// The letter trimmed and upper-cased, empty kept empty.
std::string folder_letter(const AssignmentInfo& info);

// Only when the number is not 0; an empty letter reads as "A".
std::optional<AssignmentCode> assignment_code(const AssignmentInfo& info);

// "<code> - <title>", the code or the title alone, before it is made a
// usable file name: "B2 - Essay", "A", "3 - Essay", "".
std::string assignment_folder_text(const AssignmentInfo& info);

}  // namespace scoreharbour
