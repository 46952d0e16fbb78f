#pragma once

// The argument of set_print_layout: the paper, orientation and margins a
// printed document asks for, checked before the handler runs.

#include "lib/arguments.h"
#include "platform/host.h"

namespace scoreharbour {

Status check_print_layout(const Json& value);

// Reads a value `check_print_layout` accepted.
platform::PrintLayout print_layout_of(const Json& value);

namespace arg {
// {paper: "letter" | "legal" | "a4" | null, landscape: boolean, margins: [top, right, bottom, left] in inches}.
inline constexpr ArgKind print_layout{
    check_print_layout, false,
    "{ paper: \"letter\" | \"legal\" | \"a4\" | null; landscape: boolean; "
    "margins: readonly [number, number, number, number] }"};
}  // namespace arg

}  // namespace scoreharbour
