#include "storage/json_text.h"

namespace scoreharbour {

namespace {

// The library prefixes its messages with "[json.exception.parse_error.101] ".
std::string plain_reader_message(const std::string& what) {
    if (what.starts_with("[json.exception.")) {
        auto end = what.find("] ");
        if (end != std::string::npos) return what.substr(end + 2);
    }
    return what;
}

// Counts the nesting without building anything, so a deep text costs no
// memory before it is refused. Exact for every text the reader accepts; for
// one it would refuse anyway, only the wording of the refusal may differ.
std::optional<std::string> nesting_fault(std::string_view text) {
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
                return "nesting deeper than " + std::to_string(max_json_nesting) + " levels at line " +
                       std::to_string(line) + ", column " + std::to_string(column);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// What the library would let through or pay dearly for. It skips a leading
// byte-order mark, which JSON does not allow and the page's reader refuses.
std::optional<std::string> fault_before_reading(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::string("syntax error at line 1, column 1: unexpected byte-order mark");
    return nesting_fault(text);
}

// Accepts everything and keeps nothing; only the first fault is wanted.
struct CheckingReader : nlohmann::json_sax<Json> {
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
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        fault = plain_reader_message(error.what());
        return false;
    }
};

}  // namespace

std::optional<std::string> json_fault(std::string_view text) {
    if (auto fault = fault_before_reading(text)) return fault;
    CheckingReader reader;
    bool accepted = Json::sax_parse(text.begin(), text.end(), &reader);
    if (reader.fault) return reader.fault;
    if (!accepted) return std::string("the text is not one JSON value");
    return std::nullopt;
}

Result<Json> parse_json_text(std::string_view text) {
    if (auto fault = fault_before_reading(text)) return fail(*fault);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        return fail(plain_reader_message(error.what()));
    }
}

std::string compose_json(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

}  // namespace scoreharbour
