#include "lib/command.h"

#include <glib.h>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace scoreharbour {

CommandOutcome answer(OrderedJson value) { return CommandAnswer{std::move(value)}; }
CommandOutcome answer_null() { return CommandAnswer{OrderedJson(nullptr)}; }

namespace {

// The bytes a byte takes inside a JSON string: a quote, a backslash and the
// bytes below 0x20 are escaped, the others stand as they are.
std::size_t escaped_size(unsigned char byte) {
    switch (byte) {
    case '"': case '\\': case '\b': case '\f': case '\n': case '\r': case '\t': return 2;
    default: return byte < 0x20 ? 6 : 1;
    }
}

// The library escapes a string byte by byte through its UTF-8 decoder, which
// made a document's text (a grade book of a large class is a megabyte or
// more) most of the time its answer took. Valid UTF-8 is escaped here as the
// library would, into a buffer sized for it first; anything else is left to
// the library and its replacement of bad bytes.
void append_string(std::string& out, const std::string& text) {
    if (!g_utf8_validate_len(text.data(), text.size(), nullptr)) {
        out += OrderedJson(text).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
        return;
    }
    std::size_t size = 2;
    for (const char c : text) size += escaped_size(static_cast<unsigned char>(c));
    const std::size_t start = out.size();
    out.resize(start + size);
    char* at = out.data() + start;
    *at++ = '"';
    static constexpr char hex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            *at++ = c;
            continue;
        }
        *at++ = '\\';
        switch (byte) {
        case '"': *at++ = '"'; break;
        case '\\': *at++ = '\\'; break;
        case '\b': *at++ = 'b'; break;
        case '\f': *at++ = 'f'; break;
        case '\n': *at++ = 'n'; break;
        case '\r': *at++ = 'r'; break;
        case '\t': *at++ = 't'; break;
        default:
            *at++ = 'u';
            *at++ = '0';
            *at++ = '0';
            *at++ = hex[byte >> 4];
            *at++ = hex[byte & 0xf];
        }
    }
    *at = '"';
}

void append_value(std::string& out, const OrderedJson& value) {
    switch (value.type()) {
    case OrderedJson::value_t::string: append_string(out, value.get_ref<const std::string&>()); return;
    case OrderedJson::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) out += ',';
            first = false;
            append_string(out, key);
            out += ':';
            append_value(out, member);
        }
        out += '}';
        return;
    }
    case OrderedJson::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto& member : value) {
            if (!first) out += ',';
            first = false;
            append_value(out, member);
        }
        out += ']';
        return;
    }
    default: out += value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    }
}

// Shorter strings are left to the library: it writes answers of many short
// values faster than a writer called value by value.
constexpr std::size_t kLongString = 4096;

bool holds_long_string(const OrderedJson& value) {
    if (value.is_string()) return value.get_ref<const std::string&>().size() >= kLongString;
    // An object's iteration gives its members' values, as an array's gives its entries.
    return value.is_structured() &&
           std::any_of(value.begin(), value.end(), [](const OrderedJson& member) { return holds_long_string(member); });
}

}  // namespace

std::string answer_text(const OrderedJson& value) {
    if (!holds_long_string(value)) return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    std::string out;
    append_value(out, value);
    return out;
}

}  // namespace scoreharbour
