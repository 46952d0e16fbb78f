#include "storage/json_text.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace scoreharbour {

namespace {

// The reader's own description of a fault, without its prefix and without
// the bytes it stopped at ("; last read: '...'"): those are input, may be cut
// inside a character and would carry anything into a message.
std::string reader_reason(const std::string& what) {
    std::string_view reason = what;
    if (reason.starts_with("[json.exception.")) {
        if (auto end = reason.find("] "); end != std::string_view::npos) reason.remove_prefix(end + 2);
    }
    if (auto parsing = reason.find(" - "); parsing != std::string_view::npos) reason.remove_prefix(parsing + 3);
    if (auto raw = reason.find("; last read: "); raw != std::string_view::npos) reason = reason.substr(0, raw);
    bool plain = !reason.empty();
    for (char c : reason) plain = plain && c >= 0x20 && c <= 0x7E;
    return plain ? std::string(reason) : std::string("not valid JSON");
}

// "line L, column C" of the byte at `offset` (counted from 0), columns in
// bytes from 1 as the nesting check counts them.
std::string position_text(std::string_view text, std::size_t offset) {
    auto before = text.substr(0, std::min(offset, text.size()));
    std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    auto line_start = before.rfind('\n');
    std::size_t column = line_start == std::string_view::npos ? before.size() : before.size() - line_start - 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(std::max<std::size_t>(column, 1));
}

// Counts the nesting without building anything, so a deep text costs no
// memory before it is refused. Exact for every text the reader accepts; for
// one it would refuse anyway, only the wording of the refusal may differ.
Status check_nesting(std::string_view text) {
    std::size_t depth = 0;
    std::size_t line = 1;
    std::size_t column = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_json_nesting)
                return fail("nesting deeper than " + std::to_string(max_json_nesting) + " levels at line " +
                            std::to_string(line) + ", column " + std::to_string(column));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return done();
}

// What the library would let through or pay dearly for. It skips a leading
// byte-order mark, which JSON does not allow and the page's reader refuses.
Status check_before_reading(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) return fail("syntax error at line 1, column 1: unexpected byte-order mark");
    return check_nesting(text);
}

// Accepts everything and keeps nothing; only the first fault is wanted.
struct CheckingReader : nlohmann::json_sax<Json> {
    explicit CheckingReader(std::string_view text) : text(text) {}
    std::string_view text;
    std::optional<std::string> fault;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
        fault = "syntax error at " + position_text(text, position) + ": " + reader_reason(error.what());
        return false;
    }
};

}  // namespace

Status check_json_text(std::string_view text) {
    if (auto checked = check_before_reading(text); !checked) return checked;
    CheckingReader reader(text);
    bool accepted = Json::sax_parse(text.begin(), text.end(), &reader);
    if (reader.fault) return fail(std::move(*reader.fault));
    if (!accepted) return fail("the text is not one JSON value");
    return done();
}

Result<Json> parse_json_text(std::string_view text) {
    if (auto checked = check_before_reading(text); !checked) return checked.failure();
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        // Read again for the description only when there is a fault to describe.
        if (auto checked = check_json_text(text); !checked) return checked.failure();
        return fail("not valid JSON");
    }
}

std::string compose_json(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

}  // namespace scoreharbour
