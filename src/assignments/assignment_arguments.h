#pragma once

// The argument kinds of the assignment commands: an assignment's info and a
// list of updates, checked before the handler runs.

#include "lib/arguments.h"

namespace scoreharbour {

Status check_assignment_info(const Json& value);
Status check_assignment_updates(const Json& value);

namespace arg {
// An object of the assignment-info keys, each optional.
inline constexpr ArgKind assignment_info{
    check_assignment_info, false,
    "{ letter?: string; number?: number; name?: string; description?: string; category?: string; order?: number }"};
// An array of {assignment, info, details?}.
inline constexpr ArgKind assignment_updates{
    check_assignment_updates, false,
    "readonly { assignment: string; info: { letter?: string; number?: number; name?: string; description?: string; "
    "category?: string; order?: number }; details?: unknown }[]"};
}  // namespace arg

}  // namespace scoreharbour
