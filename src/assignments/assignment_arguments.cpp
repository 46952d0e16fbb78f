#include "assignments/assignment_arguments.h"

#include "assignments/whole_numbers.h"

namespace scoreharbour {

// Every key optional; present keys must have their type (null is not accepted).
std::optional<std::string> check_assignment_info(const Json& value) {
    if (!value.is_object()) return invalid_type(value, "struct AssignmentInfo");
    for (std::string_view key : {"letter", "name", "description", "category"}) {
        auto found = value.find(std::string(key));
        if (found == value.end()) continue;
        if (auto reason = check_text(*found)) return *reason + " at key \"" + std::string(key) + "\"";
    }
    for (std::string_view key : {"number", "order"}) {
        auto found = value.find(std::string(key));
        if (found == value.end() || whole_u32(*found)) continue;  // 7.0 counts as 7
        if (auto reason = check_u32(*found)) return *reason + " at key \"" + std::string(key) + "\"";
    }
    return std::nullopt;
}

std::optional<std::string> check_assignment_updates(const Json& value) {
    if (!value.is_array()) return invalid_type(value, "a sequence");
    for (const auto& update : value) {
        if (!update.is_object()) return invalid_type(update, "struct AssignmentUpdate");
        auto assignment = update.find("assignment");
        if (assignment == update.end()) return std::string("missing field `assignment`");
        if (auto reason = check_text(*assignment)) return *reason + " at key \"assignment\"";
        auto info = update.find("info");
        if (info == update.end()) return std::string("missing field `info`");
        if (auto reason = check_assignment_info(*info)) return reason;
    }
    return std::nullopt;
}

}  // namespace scoreharbour
