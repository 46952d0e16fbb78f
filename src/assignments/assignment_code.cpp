/*
 * Takes a name apart from both ends: a letter and a number from the front, an optional version
 * from the back, and what lies between becomes the name. Only the front is required, so a bare
 * "A3" still parses, with an empty name and no version.
 */
#include "assignments/assignment_code.h"

#include <charconv>

#include "assignments/text_rules.h"

namespace scoreharbour {

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// A copy suffix such as "(2)" or "()" at the very end goes away.
std::string without_copy_suffix(std::string text) {
    if (text.empty() || text.back() != ')') return text;
    auto open = text.rfind('(');
    if (open == std::string::npos) return text;
    // Takes what lies between the brackets: in "A3 (2)" the bracket opens at 3, which leaves 6 - 3
    // - 2 = 1 character, "2". Other text, as in "Essay (draft)", belongs to the name and stays.
    std::string_view inside(text.data() + open + 1, text.size() - open - 2);
    if (!inside.empty() && !text::is_ascii_digits(inside)) return text;
    return text::trim_end(std::string_view(text).substr(0, open));
}

std::string_view skip_separators(std::string_view rest) {
    std::size_t at = 0;
    while (at < rest.size()) {
        std::size_t next = at;
        char32_t c = text::next_character(rest, next);
        if (!text::is_whitespace(c) && c != '-' && c != '.' && c != ':' && c != '_') break;
        at = next;
    }
    return rest.substr(at);
}

// Repeats until nothing changes, because removing a dash can expose a blank and the reverse:
// "Essay - " becomes "Essay ", then "Essay".
std::string trim_name_end(std::string_view part) {
    std::string trimmed(part);
    for (;;) {
        std::string next = text::trim_end(trimmed);
        while (!next.empty() && (next.back() == '-' || next.back() == '_')) next.pop_back();
        if (next == trimmed) return trimmed;
        trimmed = std::move(next);
    }
}

}  // namespace

// Three digits are a minimum, not a width: 1234 stays "1234".
std::string padded_version(std::uint64_t value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

// "a3 - My_Essay - v2 (1)" loses "(1)", gives letter "A" and number 3, then version "002" and name
// "My Essay".
std::optional<ParsedAssignmentCode> parse_assignment_code(std::string_view input) {
    std::string trimmed = without_copy_suffix(text::trim(input));
    if (trimmed.empty() || !text::is_ascii_letter(trimmed[0])) return std::nullopt;

    ParsedAssignmentCode code;
    code.letter = std::string(1, static_cast<char>(trimmed[0] >= 'a' ? trimmed[0] - 'a' + 'A' : trimmed[0]));

    std::size_t digits_end = 1;
    while (digits_end < trimmed.size() && is_ascii_digit(trimmed[digits_end])) ++digits_end;
    if (digits_end == 1) return std::nullopt;
    auto [end, error] = std::from_chars(trimmed.data() + 1, trimmed.data() + digits_end, code.number);
    // A number too large for 32 bits means no code at all, while leading zeros are harmless: "A03"
    // gives 3.
    if (error != std::errc() || end != trimmed.data() + digits_end) return std::nullopt;

    std::string_view rest = skip_separators(std::string_view(trimmed).substr(digits_end));
    std::string_view name_part = rest;
    auto v = rest.find_last_of("vV");
    if (v != std::string_view::npos) {
        std::string_view digits = rest.substr(v + 1);
        // The v must start a word, so "Rev2" stays part of the name. More than four digits are not
        // read as a version either.
        bool at_boundary = v == 0 || rest[v - 1] == '-' || rest[v - 1] == '_' || rest[v - 1] == ' ';
        if (at_boundary && digits.size() <= 4 && text::is_ascii_digits(digits)) {
            std::uint64_t value = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
            code.version = padded_version(value);
            name_part = rest.substr(0, v);
        }
    }
    // Closing dashes are trimmed only where a version was cut off; without one they stay in the
    // name.
    std::string name = code.version ? trim_name_end(name_part) : std::string(name_part);
    for (char& c : name)
        if (c == '_') c = ' ';
    code.name = text::collapse_whitespace(name);
    return code;
}

}  // namespace scoreharbour
