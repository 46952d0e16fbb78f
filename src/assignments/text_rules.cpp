/*
 * Implements the text rules that need more than a line: case mapping through GLib, ASCII-only
 * comparisons, and walks over UTF-8 by character. The walks share next_character, which moves a
 * byte position forward, so cuts fall between characters and not inside one.
 */
#include "assignments/text_rules.h"

#include <glib.h>

#include <memory>

namespace scoreharbour::text {

namespace {

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};

// Takes ownership of the GLib string. The holder frees it even if making the copy throws, and null
// becomes an empty string.
std::string from_glib(gchar* owned) {
    std::unique_ptr<gchar, GFreeDeleter> holder(owned);
    return holder ? std::string(holder.get()) : std::string();
}

}  // namespace

std::string collapse_whitespace(std::string_view text) {
    std::string result;
    bool pending_blank = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = at;
        char32_t c = next_character(text, at);
        if (is_whitespace(c)) {
            // A blank is only remembered here and written before the next visible character, so
            // none appears at either end: "  a   b " becomes "a b".
            pending_blank = !result.empty();
            continue;
        }
        if (pending_blank) result += ' ';
        pending_blank = false;
        result.append(text.substr(start, at - start));
    }
    return result;
}

std::string to_upper(std::string_view text) {
    // The length is passed because a string_view need not end in a zero byte.
    return from_glib(g_utf8_strup(text.data(), static_cast<gssize>(text.size())));
}

std::string to_lower(std::string_view text) {
    return from_glib(g_utf8_strdown(text.data(), static_cast<gssize>(text.size())));
}

std::string ascii_lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

bool is_ascii_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) next_character(text, at);
    return count;
}

std::string first_characters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t taken = 0; taken < count && at < text.size(); ++taken) next_character(text, at);
    return std::string(text.substr(0, at));
}

}  // namespace scoreharbour::text
