/*
 * Converts between UTF-8 bytes and code points, and finds and trims white space on top of that.
 * Reading goes through decode_one, which judges one sequence and says how many bytes to move on,
 * so the validity check, the lossy reading and the trimming agree on where a character ends.
 * Faulty bytes read as U+FFFD instead of failing the call.
 */
#include "storage/unicode_text.h"

#include <cstdint>

namespace scoreharbour {

namespace {

constexpr char32_t replacement_character = 0xFFFD;

struct Decoded {
    char32_t code_point;
    std::size_t length;  // bytes consumed; at least 1
    bool valid;
};

// Decodes one sequence at `at`. An invalid one consumes its maximal prefix
// that could still have begun a valid sequence, so "\xE2\x82" is one fault.
Decoded decode_one(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    // The lead byte is read unchecked, so `at` must be below the size.
    std::uint8_t lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t value = 0;
    // The range allowed for the second byte, which four of the leads narrow.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // E0 with a second byte below A0 would spell a value under U+0800, which has a shorter
        // form.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        // Lone continuation bytes, C0 and C1 (overlong ASCII) and F5 upwards cannot begin a
        // sequence.
        return {replacement_character, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size()) return {replacement_character, i, false};
        std::uint8_t next = byte(at + i);
        // The byte that does not fit is not consumed: in E2 41 the fault is one byte long, and 41
        // is read next as "A".
        if (next < low || next > high) return {replacement_character, i, false};
        low = 0x80;
        high = 0xBF;
        // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length, true};
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        auto decoded = decode_one(bytes, at);
        if (!decoded.valid) return false;
        at += decoded.length;
    }
    return true;
}

char32_t next_code_point(std::string_view bytes, std::size_t& at) {
    auto decoded = decode_one(bytes, at);
    // Moves by at least one byte even on a fault, so loops over `at` end.
    at += decoded.length;
    return decoded.code_point;
}

std::u32string utf8_code_points(std::string_view bytes) {
    std::u32string out;
    // An upper bound, since a code point takes at least one byte.
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) out += next_code_point(bytes, at);
    return out;
}

std::string utf8_lossy(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    return to_utf8(utf8_code_points(bytes));
}

std::string to_utf8(std::u32string_view code_points) {
    std::string out;
    out.reserve(code_points.size());
    for (char32_t c : code_points) append_utf8(out, c);
    return out;
}

bool is_white_space(char32_t c) {
    // Works on code points, not bytes: U+00A0 is stored as C2 A0.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_blank_text(std::string_view text) {
    // Empty text is blank; a faulty byte is not, as U+FFFD is no white space.
    for (char32_t c : utf8_code_points(text))
        if (!is_white_space(c)) return false;
    return true;
}

namespace {

std::string_view without_white_space_start(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // A scratch position, so that `at` still points before the first character to keep.
        std::size_t next = at;
        if (!is_white_space(next_code_point(text, next))) break;
        at = next;
    }
    return text.substr(at);
}

std::string_view without_white_space_end(std::string_view text) {
    // Ends just past the last character that is not white space: for "a b " it goes to 1, then 3.
    // It stays 0 when there is none.
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();)
        if (!is_white_space(next_code_point(text, at))) end = at;
    return text.substr(0, end);
}

}  // namespace

std::string trim_white_space(std::string_view text) {
    return std::string(without_white_space_end(without_white_space_start(text)));
}

std::string trim_white_space_end(std::string_view text) { return std::string(without_white_space_end(text)); }

}  // namespace scoreharbour
