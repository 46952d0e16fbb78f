/*
 * Converts an assignment's short description between JSON and AssignmentInfo, and derives from it
 * the code and the folder text. Reading is all or nothing: one unusable value rejects the whole
 * object, while absent keys keep their defaults. Code and folder text both start from
 * folder_letter, so case and surrounding blanks in the stored letter make no difference to either.
 */
#include "assignments/assignment_info.h"

#include <nlohmann/json.hpp>

#include "assignments/text_rules.h"
#include "assignments/whole_numbers.h"

namespace scoreharbour {

namespace {

// False means only that the key is present with something other than a string. An absent key is a
// success that leaves `into` untouched.
bool read_text(const nlohmann::json& object, const char* key, std::string& into) {
    auto found = object.find(key);
    if (found == object.end()) return true;
    if (!found->is_string()) return false;
    into = found->get<std::string>();
    return true;
}

bool read_u32(const nlohmann::json& object, const char* key, std::uint32_t& into) {
    auto found = object.find(key);
    if (found == object.end()) return true;
    auto number = whole_u32(*found);
    if (!number) return false;
    into = *number;
    return true;
}

}  // namespace

std::optional<AssignmentInfo> read_assignment_info(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    AssignmentInfo info;
    // The chain stops at the first unusable value; the partly filled info is then dropped.
    bool readable = read_text(value, "letter", info.letter) && read_u32(value, "number", info.number) &&
                    read_text(value, "name", info.name) && read_text(value, "description", info.description) &&
                    read_text(value, "category", info.category) && read_u32(value, "order", info.order);
    if (!readable) return std::nullopt;
    return info;
}

void put_assignment_info(nlohmann::json& object, const AssignmentInfo& info) {
    object["letter"] = info.letter;
    object["number"] = info.number;
    object["name"] = info.name;
    object["description"] = info.description;
    object["category"] = info.category;
    object["order"] = info.order;
}

nlohmann::ordered_json assignment_info_json(const AssignmentInfo& info) {
    return {{"letter", info.letter},           {"number", info.number},     {"name", info.name},
            {"description", info.description}, {"category", info.category}, {"order", info.order}};
}

std::string folder_letter(const AssignmentInfo& info) { return text::to_upper(text::trim(info.letter)); }

std::optional<AssignmentCode> assignment_code(const AssignmentInfo& info) {
    if (info.number == 0) return std::nullopt;
    std::string letter = folder_letter(info);
    // Letter " b " with number 2 gives B2. Number 3 without a letter gives A3 and so equals an
    // explicit A3, whereas the folder text for it is just "3".
    return AssignmentCode{letter.empty() ? std::string("A") : std::move(letter), info.number};
}

std::string assignment_folder_text(const AssignmentInfo& info) {
    std::string code = folder_letter(info);
    if (info.number != 0) code += std::to_string(info.number);
    std::string title = text::trim(info.name);
    if (code.empty()) return title;
    if (title.empty()) return code;
    return code + " - " + title;
}

}  // namespace scoreharbour
