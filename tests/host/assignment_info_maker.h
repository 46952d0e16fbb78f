#pragma once

// An assignment's info from the three fields the tests vary; the rest stay
// at their defaults.

#include <cstdint>
#include <string>
#include <utility>

#include "assignments/assignment_info.h"

namespace scoreharbour::testing {

inline AssignmentInfo make_info(std::string letter, std::uint32_t number, std::string name) {
    AssignmentInfo info;
    info.letter = std::move(letter);
    info.number = number;
    info.name = std::move(name);
    return info;
}

}  // namespace scoreharbour::testing
