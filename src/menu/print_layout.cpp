/*
 * Validates the page's print layout JSON and converts it into a platform::PrintLayout. The two
 * steps are separate: check_print_layout reports what is wrong as a Status, and print_layout_of
 * then reads the value without checks of its own, so it must only see values that passed. Both use
 * the same paper table.
 */
#include "menu/print_layout.h"

#include <array>
#include <string_view>
#include <utility>

namespace scoreharbour {

namespace {

using Paper = platform::PrintLayout::Paper;

// A paper added here is both accepted and converted; names match exactly, so "A4" is refused.
constexpr std::array<std::pair<std::string_view, Paper>, 3> papers{{
    {"letter", Paper::Letter},
    {"legal", Paper::Legal},
    {"a4", Paper::A4},
}};

// Wider than any page's margin; keeps a stray value from leaving no page at all.
constexpr double widest_margin_inches = 3.0;

}  // namespace

Status check_print_layout(const Json& value) {
    if (!value.is_object()) return fail(invalid_type(value, "struct PrintLayout"));
    const auto paper = value.find("paper");
    // Paper may be absent or null; print_layout_of then leaves the default paper in place.
    if (paper != value.end() && !paper->is_null()) {
        if (!paper->is_string()) return fail(invalid_type(*paper, "a paper name") + " at key \"paper\"");
        bool known = false;
        for (const auto& [name, kind] : papers) known = known || *paper == name;
        if (!known) return fail("unknown paper \"" + paper->get<std::string>() + "\"");
    }
    const auto landscape = value.find("landscape");
    // Unlike paper, landscape may be absent but not null, because value.value("landscape", false)
    // throws on a null.
    if (landscape != value.end() && !landscape->is_boolean())
        return fail(invalid_type(*landscape, "a boolean") + " at key \"landscape\"");
    const auto margins = value.find("margins");
    if (margins == value.end() || !margins->is_array() || margins->size() != 4)
        return fail("expected four margins at key \"margins\"");
    for (const auto& margin : *margins) {
        // Both ends are allowed: 0 and 3.0 pass, 3.1 fails. The number test comes first because
        // get<double>() throws on a string.
        if (!margin.is_number() || margin.get<double>() < 0 || margin.get<double>() > widest_margin_inches)
            return fail("a margin must be from 0 to 3 inches");
    }
    return done();
}

platform::PrintLayout print_layout_of(const Json& value) {
    platform::PrintLayout layout;
    const auto paper = value.find("paper");
    if (paper != value.end() && paper->is_string())
        for (const auto& [name, kind] : papers)
            if (*paper == name) layout.paper = kind;
    layout.landscape = value.value("landscape", false);
    const auto& margins = value.at("margins");
    for (std::size_t side = 0; side < layout.margins.size(); ++side) layout.margins[side] = margins[side].get<double>();
    return layout;
}

}  // namespace scoreharbour
