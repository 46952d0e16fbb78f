#include "lib/command.h"

#include <glib.h>

#include <nlohmann/json.hpp>

namespace scoreharbour {

CommandOutcome answer(OrderedJson value) { return CommandAnswer{std::move(value)}; }
CommandOutcome answer_null() { return CommandAnswer{OrderedJson(nullptr)}; }

namespace {

// The library escapes a string byte by byte through its UTF-8 decoder, which
// made a document's text (a grade book of a large class is a megabyte or
// more) most of the time its answer took. Valid UTF-8 is escaped here in
// runs, exactly as the library would; anything else is left to the library
// and its replacement of bad bytes.
void append_string(std::string& out, const std::string& text) {
    if (!g_utf8_validate_len(text.data(), text.size(), nullptr)) {
        out += OrderedJson(text).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
        return;
    }
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        out.append(text, run, at - run);
        run = at + 1;
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        }
    }
    out.append(text, run);
    out += '"';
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

}  // namespace

std::string answer_text(const OrderedJson& value) {
    std::string out;
    append_value(out, value);
    return out;
}

}  // namespace scoreharbour
