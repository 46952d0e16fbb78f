#include "assignments/text_rules.h"

#include "storage/unicode_text.h"

#include <glib.h>

#include <memory>

namespace scoreharbour::text {

namespace {

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};

std::string from_glib(gchar* owned) {
    std::unique_ptr<gchar, GFreeDeleter> holder(owned);
    return holder ? std::string(holder.get()) : std::string();
}

// Byte offset of the first character that is not whitespace.
std::size_t leading_whitespace_end(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = at;
        if (!is_whitespace(next_character(text, next))) break;
        at = next;
    }
    return at;
}

// Byte offset just past the last character that is not whitespace.
std::size_t trailing_whitespace_start(std::string_view text) {
    std::size_t end = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = next_character(text, at);
        if (!is_whitespace(c)) end = at;
    }
    return end;
}

}  // namespace

bool is_valid_utf8(std::string_view text) { return scoreharbour::is_valid_utf8(text); }

bool is_whitespace(char32_t c) { return is_white_space(c); }

char32_t next_character(std::string_view text, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > text.size()) {  // not valid UTF-8: take the byte alone
        ++at;
        return lead;
    }
    char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byte(at + i) & 0x3F);
    at += length;
    return c;
}

std::string trim_start(std::string_view text) { return std::string(text.substr(leading_whitespace_end(text))); }

std::string trim_end(std::string_view text) { return std::string(text.substr(0, trailing_whitespace_start(text))); }

std::string trim(std::string_view text) { return trim_end(trim_start(text)); }

std::string collapse_whitespace(std::string_view text) {
    std::string result;
    bool pending_blank = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = at;
        char32_t c = next_character(text, at);
        if (is_whitespace(c)) {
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
