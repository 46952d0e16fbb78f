/*
 * Reads a letter, number, name and description out of loosely shaped details. Missing or wrongly
 * typed members count as empty, so nothing here reports an error. info_from_details does the main
 * reading, and pick_assignment_title adds fallbacks when the name it finds is empty or only
 * repeats the code. Descriptions pass through a small chain that turns HTML into one short line.
 */
#include "assignments/assignment_details.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "assignments/assignment_code.h"
#include "assignments/text_rules.h"
#include "assignments/whole_numbers.h"

namespace scoreharbour {

namespace {

constexpr std::size_t description_limit = 240;
// Leaves room for the ellipsis: a text of 300 characters is cut to 237 and ends with at most 238,
// while one of exactly 240 stays whole.
constexpr std::size_t description_cut = 237;

std::string string_member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

// Text such as " 7 " and the number 7 both give 7; what cannot be read as a whole number gives 0.
std::uint32_t number_from_details(const nlohmann::json& value) {
    if (value.is_string()) return u32_from_digits(text::trim(value.get<std::string>())).value_or(0);
    if (value.is_number()) return whole_u32(value).value_or(0);
    return 0;
}

// Only the start is cleaned: ". Part 1.2" becomes "Part 1.2".
std::string without_leading_stops_and_blanks(std::string_view name) {
    std::size_t at = 0;
    while (at < name.size()) {
        std::size_t next = at;
        char32_t c = text::next_character(name, next);
        if (c != '.' && !text::is_whitespace(c)) break;
        at = next;
    }
    return std::string(name.substr(at));
}

// A tag leaves a blank behind, so "<p>One</p><p>Two</p>" does not run together as "OneTwo". The
// surplus blanks are collapsed by the caller.
std::string strip_tags(std::string_view html) {
    std::string out;
    for (std::size_t at = 0; at < html.size(); ++at) {
        char c = html[at];
        if (c == '<') {
            auto close = html.find('>', at + 1);
            // A '<' that is never closed drops the rest of the text.
            if (close == std::string_view::npos) break;
            out += ' ';
            at = close;
        } else if (c == '>') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Goes through the text once and never rereads its own output, so "&amp;lt;" becomes "&lt;" and
// not "<". References outside the table stay as written.
std::string decode_references(std::string_view text) {
    static const std::pair<std::string_view, char> references[] = {
        {"&nbsp;", ' '}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        bool decoded = false;
        if (text[at] == '&') {
            for (const auto& [reference, character] : references) {
                if (text.substr(at, reference.size()) != reference) continue;
                out += character;
                at += reference.size();
                decoded = true;
                break;
            }
        }
        if (!decoded) out += text[at++];
    }
    return out;
}

bool is_code_word(std::string_view word) {
    if (word.size() < 2) return false;
    char first = word[0];
    bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    // "v2" has the shape of a code but is read as a version, so the letter v is excluded here.
    return letter && first != 'v' && first != 'V' && text::is_ascii_digits(word.substr(1));
}

bool is_version_word(std::string_view word) {
    return word.size() >= 2 && (word[0] == 'v' || word[0] == 'V') && text::is_ascii_digits(word.substr(1));
}

std::vector<std::string> split_words(std::string_view stem) {
    std::vector<std::string> words;
    std::string current;
    for (std::size_t at = 0; at < stem.size();) {
        std::size_t start = at;
        char32_t c = text::next_character(stem, at);
        if (text::is_whitespace(c) || c == '-' || c == '_') {
            if (!current.empty()) words.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is gathered.
            current.clear();
            continue;
        }
        current.append(stem.substr(start, at - start));
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

// The title words of a file name such as "Lab 3 - Circuits - v2".
std::string name_from_stem(std::string_view stem) {
    // "Lab 3 - Circuits - v2" fails here, as no digit follows the "L". Its words are then Lab, 3,
    // Circuits and v2; "lab" followed by digits keeps the words from index 2, and skipping "v2"
    // leaves "Circuits".
    if (auto code = parse_assignment_code(stem); code && !code->name.empty()) return code->name;
    std::vector<std::string> words = split_words(stem);
    // Starting at the end means that a stem with neither a code nor a numbered kind gives an empty
    // name, not the raw file name.
    std::size_t keep_from = words.size();
    bool found = false;
    for (std::size_t i = 0; i < words.size() && !found; ++i) {
        if (is_code_word(words[i])) {
            keep_from = i + 1;
            found = true;
        }
    }
    static const std::string_view kinds[] = {"lab", "project", "exercise", "assignment"};
    for (std::size_t i = 0; i + 1 < words.size() && !found; ++i) {
        std::string lower = text::ascii_lower(words[i]);
        for (auto kind : kinds) {
            if (lower == kind && text::is_ascii_digits(words[i + 1])) {
                keep_from = i + 2;
                found = true;
                break;
            }
        }
    }
    std::string name;
    for (std::size_t i = keep_from; i < words.size(); ++i) {
        if (is_version_word(words[i])) continue;
        if (!name.empty()) name += ' ';
        name += words[i];
    }
    return name;
}

// A title that only repeats the code, such as "a3" for A3, says nothing new and does not count as
// a name.
bool usable_title(std::string_view candidate, std::string_view code_text) {
    std::string trimmed = text::trim(candidate);
    return !trimmed.empty() && !text::equals_ignoring_ascii_case(trimmed, code_text);
}

}  // namespace

bool holds_details(const nlohmann::json& value) { return value.is_object() && value.contains("assignmentTitle"); }

std::string plain_description(std::string_view html) {
    // Tags go before references are decoded, or an escaped "&lt;b&gt;" would turn into a tag and
    // vanish. Collapsing comes last so that it also merges the blanks from "&nbsp;".
    std::string plain = text::collapse_whitespace(decode_references(strip_tags(text::trim(html))));
    if (text::character_count(plain) <= description_limit) return plain;
    return text::trim_end(text::first_characters(plain, description_cut)) + "\u2026";
}

// The first source that fits wins. Title "B2 - Maps" gives B, 2, "Maps". Title "Maps" with number
// "C4" gives C, 4, "Maps". Title "Maps" with number 7 falls through to A, 7, "Maps".
AssignmentInfo info_from_details(const nlohmann::json& details) {
    AssignmentInfo info;
    std::string title = text::trim(string_member(details, "assignmentTitle"));
    // The key is tested first because operator[] on a const object must not be given a missing
    // key. Null then stands for absent and reads as 0.
    const nlohmann::json number_value =
        details.is_object() && details.contains("assignmentNumber") ? details["assignmentNumber"] : nlohmann::json();

    std::optional<ParsedAssignmentCode> number_code;
    if (number_value.is_string()) number_code = parse_assignment_code(text::trim(number_value.get<std::string>()));

    if (auto code = parse_assignment_code(title); code && !code->name.empty()) {
        info.letter = code->letter;
        info.number = code->number;
        info.name = code->name;
    } else if (number_code && number_code->name.empty()) {
        info.letter = number_code->letter;
        info.number = number_code->number;
        info.name = title;
    } else {
        info.letter = "A";
        info.name = title;
        info.number = number_from_details(number_value);
    }
    info.name = without_leading_stops_and_blanks(info.name);
    info.description = plain_description(string_member(details, "assignmentDescription"));
    return info;
}

// Only the name is searched for further; letter and number stay as info_from_details read them,
// even if the chosen title carries another code. With assignmentTitle and assignmentNumber both
// "A3" the name is unusable, so a member title of "A3 - Essay" supplies "Essay".
AssignmentInfo pick_assignment_title(const nlohmann::json& details,
                                     const std::optional<std::filesystem::path>& source_file) {
    AssignmentInfo info = info_from_details(details);
    std::string code_text = info.letter + std::to_string(info.number);
    if (usable_title(info.name, code_text)) return info;

    std::optional<std::string> candidate;
    for (const char* key : {"title", "assignmentName", "name"}) {
        if (!details.is_object()) break;
        auto found = details.find(key);
        if (found == details.end() || !found->is_string()) continue;
        if (!usable_title(found->get<std::string>(), code_text)) continue;
        candidate = text::trim(found->get<std::string>());
        break;
    }

    if (candidate) {
        auto code = parse_assignment_code(*candidate);
        // A candidate that starts with a code gives up that code; one without a code, or with
        // nothing after it, is taken whole.
        info.name = code && !code->name.empty() ? code->name : *candidate;
    } else if (source_file) {
        std::string stem = source_file->stem().string();
        // A stem that is not valid UTF-8 is passed over and leaves the name as it was.
        if (text::is_valid_utf8(stem)) info.name = name_from_stem(stem);
    }
    // No fallback may have replaced a bare code, so it is cleared here; an empty name tells the
    // caller that no title was found.
    if (text::equals_ignoring_ascii_case(text::trim(info.name), code_text)) info.name.clear();
    return info;
}

// Works on the input character by character, so the "&" of an added reference is not escaped
// again: "a<b & c" gives "a&lt;b &amp; c". Quotes stay as they are, so the result suits text
// between tags, not a quoted attribute value.
std::string escape_html(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace scoreharbour
