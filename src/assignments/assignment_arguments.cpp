/*
 * Checks the shape of JSON arguments and stops at the first mismatch, whose text becomes the
 * error. The check for a list of updates runs the single-info check on each element's info, so
 * both accept the same info objects.
 */
#include "assignments/assignment_arguments.h"

#include "assignments/whole_numbers.h"

namespace scoreharbour {

namespace {

// Success passes through unchanged; a failure gains its place, as in "... at key "letter"".
Status at_key(Status checked, std::string_view key) {
    if (checked) return checked;
    return fail(checked.error() + " at key \"" + std::string(key) + "\"");
}

}  // namespace

// Every key optional; present keys must have their type (null is not accepted).
Status check_assignment_info(const Json& value) {
    if (!value.is_object()) return fail(invalid_type(value, "struct AssignmentInfo"));
    for (std::string_view key : {"letter", "name", "description", "category"}) {
        auto found = value.find(std::string(key));
        if (found == value.end()) continue;
        if (auto checked = at_key(check_text(*found), key); !checked) return checked;
    }
    for (std::string_view key : {"number", "order"}) {
        auto found = value.find(std::string(key));
        // A value whole_u32 can read is accepted here; the others go on to check_u32, whose error
        // is then reported.
        if (found == value.end() || whole_u32(*found)) continue;  // 7.0 counts as 7
        if (auto checked = at_key(check_u32(*found), key); !checked) return checked;
    }
    return done();
}

// An empty array passes. Details and unknown keys are not looked at, so a handler must test the
// type of details itself.
Status check_assignment_updates(const Json& value) {
    if (!value.is_array()) return fail(invalid_type(value, "a sequence"));
    for (const auto& update : value) {
        if (!update.is_object()) return fail(invalid_type(update, "struct AssignmentUpdate"));
        auto assignment = update.find("assignment");
        if (assignment == update.end()) return fail("missing field `assignment`");
        if (auto checked = at_key(check_text(*assignment), "assignment"); !checked) return checked;
        auto info = update.find("info");
        if (info == update.end()) return fail("missing field `info`");
        if (auto checked = check_assignment_info(*info); !checked) return checked;
    }
    return done();
}

}  // namespace scoreharbour
