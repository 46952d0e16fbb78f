/*
 * Picks chosen members out of a JSON text in one pass, without building the whole document. A
 * JsonPeekRequest is a tree of wanted keys; PeekReader walks the text and that tree side by side,
 * checks each value and fills a JsonPeek only where the tree has a matching node. peek_json_value
 * draws the same kind of result from a value that is already parsed, and the reader turns to it
 * through by_full_parse when a NUL byte follows the first value. Both ways sort the members by
 * key, so their order in the text does not show.
 */
#include "project/json_peek.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>

#include <nlohmann/json.hpp>

#include "storage/json_text.h"
#include "storage/unicode_text.h"

namespace scoreharbour {

namespace {

void order_by_name(std::vector<JsonPeek>& members) {
    std::sort(members.begin(), members.end(), [](const JsonPeek& a, const JsonPeek& b) { return a.key < b.key; });
}

std::optional<JsonPeek> by_full_parse(std::string_view text, const JsonPeekRequest& request) {
    // Covers the whole text, including what lies behind a NUL byte, where the parser would not
    // look.
    if (!is_valid_utf8(text)) return std::nullopt;
    auto value = parse_json_text(text);
    if (!value) return std::nullopt;
    return peek_json_value(*value, request);
}

// How a byte inside a string is handled.
enum class StringByte : unsigned char { Plain, End, Escape, Control, Multibyte };

constexpr std::array<StringByte, 256> string_bytes = [] {
    std::array<StringByte, 256> table{};
    for (std::size_t c = 0; c < 256; ++c)
        table[c] = c < 0x20 ? StringByte::Control : c >= 0x80 ? StringByte::Multibyte : StringByte::Plain;
    // Set after the loop, which has marked both as Plain.
    table['"'] = StringByte::End;
    table['\\'] = StringByte::Escape;
    return table;
}();

// Numbers this short and without an exponent always fit a double; others
// are read by the library itself, which refuses those that overflow.
constexpr std::ptrdiff_t plainly_finite_length = 300;

// One pass over the text that accepts exactly the JSON the library
// accepts and records only the wanted members. Values nobody asked for are
// checked and passed over, never stored.
class PeekReader {
public:
    // Keeps pointers into the text and copies nothing, so the text must outlive the reader.
    explicit PeekReader(std::string_view text)
        : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()) {}

    // Good for one call only, since neither the position nor the depth is reset.
    std::optional<JsonPeek> read(const JsonPeekRequest& request) {
        JsonPeek root;
        if (!value(&request, &root)) return std::nullopt;
        skip_space();
        if (at_ != end_ && *at_ == '\0') {
            // The library ends its input at a NUL byte and ignores what follows,
            // though the rest still counts for the nesting and UTF-8 checks: a
            // rare text, left to the full reader.
            return by_full_parse(std::string_view(begin_, static_cast<std::size_t>(end_ - begin_)), request);
        }
        // Anything but white space after the first value, as in "{} x", makes the text invalid.
        if (at_ != end_) return std::nullopt;
        return root;
    }

private:
    // `wanted` and `out` are both set for a value whose peek is wanted, both
    // null for one that is only checked.
    bool value(const JsonPeekRequest* wanted, JsonPeek* out) {
        skip_space();
        if (at_ == end_) return false;
        switch (*at_) {
        case '{': return object(wanted, out);
        // The request is not passed on: of a wanted array only the type and the number of elements
        // are recorded, even if the request names members below it.
        case '[': return array(out);
        case '"': return string(out);
        case 't': return literal("true", Json(true), out);
        case 'f': return literal("false", Json(false), out);
        case 'n': return literal("null", Json(nullptr), out);
        // Also catches characters that begin no value at all; number() refuses them because it
        // finds no digit.
        default: return number(out);
        }
    }

    bool object(const JsonPeekRequest* wanted, JsonPeek* out) {
        // Objects and arrays share this counter. The early returns leave it raised, which does no
        // harm because a failure ends the whole read.
        if (++depth_ > max_json_nesting) return false;
        ++at_;
        std::vector<std::string_view> names;  // only for a wanted object, to count distinct members
        if (out) out->type = Json::value_t::object;
        skip_space();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
        } else {
            for (;;) {
                // After a comma the loop demands another name, so {"a":1,} is refused, while the
                // empty object was dealt with above.
                skip_space();
                std::string_view name;
                if (!member_name(out != nullptr, name)) return false;
                skip_space();
                if (at_ == end_ || *at_ != ':') return false;
                ++at_;
                const JsonPeekRequest* member = nullptr;
                JsonPeek* slot = nullptr;
                if (out) {
                    names.push_back(name);
                    member = wanted ? wanted->member(name) : nullptr;
                    // The slot lies inside out->members. That is sound because reading the
                    // member's value adds only to the slot's own members, so the list holding it
                    // does not grow meanwhile.
                    if (member) slot = &fresh_slot(*out, name);
                }
                if (!value(member, slot)) return false;
                skip_space();
                if (at_ == end_) return false;
                if (*at_ == ',') {
                    ++at_;
                    continue;
                }
                if (*at_ != '}') return false;
                ++at_;
                break;
            }
        }
        if (out) {
            // Counts distinct names, as the parsed object would hold them: {"a":1,"b":2,"a":3}
            // sorts to a, a, b and gives size 2. Names nobody asked for count too.
            std::sort(names.begin(), names.end());
            out->size = static_cast<std::size_t>(std::unique(names.begin(), names.end()) - names.begin());
            order_by_name(out->members);
        }
        --depth_;
        return true;
    }

    // The last of equal names wins, as in the parsed value.
    static JsonPeek& fresh_slot(JsonPeek& object, std::string_view name) {
        for (auto& member : object.members) {
            if (member.key == name) {
                // Cleared completely, or members of the earlier value would survive: in
                // {"a":{"b":1},"a":5} the 5 must not keep "b".
                member = JsonPeek{};
                member.key = std::string(name);
                return member;
            }
        }
        object.members.emplace_back().key = std::string(name);
        return object.members.back();
    }

    bool array(JsonPeek* out) {
        if (++depth_ > max_json_nesting) return false;
        ++at_;
        std::size_t count = 0;
        skip_space();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
        } else {
            for (;;) {
                // Elements are checked but not recorded, hence the two nulls.
                if (!value(nullptr, nullptr)) return false;
                ++count;
                skip_space();
                if (at_ == end_) return false;
                if (*at_ == ',') {
                    ++at_;
                    continue;
                }
                if (*at_ != ']') return false;
                ++at_;
                break;
            }
        }
        if (out) {
            out->type = Json::value_t::array;
            out->size = count;
        }
        --depth_;
        return true;
    }

    // A member name; its text is needed only inside a wanted object.
    bool member_name(bool needed, std::string_view& name) {
        if (at_ == end_ || *at_ != '"') return false;
        const char* start = at_;
        bool escaped = false;
        if (!string_token(escaped)) return false;
        if (!needed) return true;
        if (!escaped) {
            // `start` is at the opening quote and at_ just past the closing one: for "ab" they are
            // 4 apart, and taking off the two quotes leaves 2. The view points into the text
            // itself.
            name = std::string_view(start + 1, static_cast<std::size_t>(at_ - start - 2));
            return true;
        }
        auto decoded = decode(start);
        if (!decoded.is_string()) return false;
        // A deque does not move its strings when it grows. In a vector, short strings would move
        // and leave the views in `names` dangling.
        name = decoded_names_.emplace_back(decoded.get<std::string>());
        return true;
    }

    bool string(JsonPeek* out) {
        const char* start = at_;
        bool escaped = false;
        if (!string_token(escaped)) return false;
        if (!out) return true;
        out->type = Json::value_t::string;
        // Without escapes the bytes between the quotes are already the value; only escaped strings
        // need the library.
        out->scalar = escaped ? decode(start) : Json(std::string(start + 1, at_ - 1));
        return out->scalar.is_string();
    }

    // The library's own reading of a token already checked here.
    Json decode(const char* start) const { return Json::parse(start, at_, nullptr, false); }

    // From the opening quote to just past the closing one.
    bool string_token(bool& escaped) {
        ++at_;
        for (;;) {
            skip_plain_string_bytes();
            while (at_ != end_ && string_bytes[static_cast<unsigned char>(*at_)] == StringByte::Plain) ++at_;
            if (at_ == end_) return false;
            switch (string_bytes[static_cast<unsigned char>(*at_)]) {
            case StringByte::End: ++at_; return true;
            case StringByte::Escape:
                escaped = true;
                if (!escape()) return false;
                break;
            case StringByte::Multibyte:
                if (!utf8_sequence()) return false;
                break;
            case StringByte::Control:
            // Plain cannot turn up here, since the loop above has passed all such bytes. A control
            // character has to be escaped in JSON, so a raw one is an error.
            case StringByte::Plain: return false;
            }
        }
    }

    // Eight bytes at a time while none of them ends the string, escapes, is
    // a control character or begins a multibyte sequence; the rest, byte by byte.
    void skip_plain_string_bytes() {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highs = 0x8080808080808080u;
        while (end_ - at_ >= 8) {
            std::uint64_t bytes;
            // memcpy reads eight bytes from an address that need not be aligned.
            std::memcpy(&bytes, at_, 8);
            // Sets a high bit if some byte is zero: 0x00 - 0x01 wraps to 0xFF, and ~0x00 keeps its
            // top bit. XOR with a repeated quote or backslash turns a match into such a zero. A
            // borrow may also mark a byte above a real match, but only zero or not zero matters
            // here. The third term finds bytes below 0x20 in the same way: 0x1F - 0x20 wraps and
            // sets the top bit, 0x41 - 0x20 does not.
            auto has_zero = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
            std::uint64_t special = has_zero(bytes ^ (ones * '"')) | has_zero(bytes ^ (ones * '\\')) |
                                    ((bytes - ones * 0x20) & ~bytes & highs) | (bytes & highs);
            // Leaves at_ at the start of the block, not at the special byte; the loop in
            // string_token walks up to it.
            if (special) return;
            at_ += 8;
        }
    }

    bool escape() {
        ++at_;
        if (at_ == end_) return false;
        char c = *at_++;
        // strchr also finds the terminating NUL of its list, so a NUL after the backslash has to
        // be ruled out separately.
        if (std::strchr("\"\\/bfnrt", c) && c != '\0') return true;
        if (c != 'u') return false;
        int first = code_unit();
        if (first < 0) return false;
        if (first >= 0xDC00 && first <= 0xDFFF) return false;  // a low surrogate must follow a high one
        if (first < 0xD800 || first > 0xDBFF) return true;
        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
        at_ += 2;
        int second = code_unit();
        return second >= 0xDC00 && second <= 0xDFFF;
    }

    // Four hex digits after "\u".
    int code_unit() {
        // The result is 0 to 65535, which leaves -1 free for failure. "00e9" builds up as 0, 0, 14
        // and 14 * 16 + 9 = 233.
        if (end_ - at_ < 4) return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *at_++;
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return -1;
            unit = unit * 16 + digit;
        }
        return unit;
    }

    // One well-formed UTF-8 sequence of two to four bytes: no overlong
    // forms, no surrogates, nothing above U+10FFFF.
    bool utf8_sequence() {
        auto lead = static_cast<unsigned char>(*at_);
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        // The leads 0xC0 and 0xC1 are left out because they could only begin overlong forms. A
        // continuation byte without a lead ends up in the last branch as well.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end_ - at_ < length) return false;
        for (int i = 1; i < length; ++i) {
            auto next = static_cast<unsigned char>(at_[i]);
            // The narrowed limits hold for the second byte only, then the full range returns. E0
            // 80 80 fails because 0x80 is below 0xA0 (overlong), ED A0 80 because 0xA0 is above
            // 0x9F (a surrogate).
            if (next < low || next > high) return false;
            low = 0x80;
            high = 0xBF;
        }
        at_ += length;
        return true;
    }

    // Does not look at what follows the word: in "truex" the x is left over, and the caller
    // refuses it because it expects a comma, a closing bracket or the end.
    bool literal(std::string_view word, Json value, JsonPeek* out) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::memcmp(at_, word.data(), word.size()) != 0)
            return false;
        at_ += word.size();
        if (out) {
            out->type = value.type();
            out->scalar = std::move(value);
        }
        return true;
    }

    bool number(JsonPeek* out) {
        const char* start = at_;
        if (*at_ == '-') ++at_;
        if (at_ == end_) return false;
        // A leading zero stands alone. In 012 the token ends after the 0, and the caller stumbles
        // over the 1.
        if (*at_ == '0') {
            ++at_;
        } else if (*at_ >= '1' && *at_ <= '9') {
            skip_digits();
        } else {
            return false;
        }
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (!skip_digits()) return false;
        }
        bool exponent = false;
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            exponent = true;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (!skip_digits()) return false;
        }
        // Up to 300 characters without an exponent stay below 10^300, and a double reaches about
        // 1.8 * 10^308. Longer tokens and those with an exponent, such as 1e400, are parsed even
        // when nobody wants them, or this reader would accept a text that the library refuses.
        if (!out && !exponent && at_ - start <= plainly_finite_length) return true;
        Json number = Json::parse(start, at_, nullptr, false);
        if (number.is_discarded()) return false;  // too large for a double
        if (out) {
            // The library picks the number type, so a peek has the same type that a full parse
            // would give.
            out->type = number.type();
            out->scalar = std::move(number);
        }
        return true;
    }

    // At least one digit.
    bool skip_digits() {
        const char* start = at_;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
        return at_ != start;
    }

    void skip_space() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            // The test for eight blanks runs only after one white space character has been found,
            // so compact JSON does not pay for it.
            ++at_;
            // Indentation, eight blanks at a time.
            while (end_ - at_ >= 8 && std::memcmp(at_, "        ", 8) == 0) at_ += 8;
        }
    }

    const char* begin_;
    const char* at_;
    const char* end_;
    std::size_t depth_ = 0;
    std::deque<std::string> decoded_names_;  // names with escapes, kept while the views into them live
};

}  // namespace

JsonPeekRequest::JsonPeekRequest(std::initializer_list<Path> paths) {
    for (const auto& path : paths) add(path);
}

// Walks down from this node and creates what is missing, so paths with a common start share nodes:
// {"a","b"} and {"a","c"} give one "a" with two children. An empty path adds nothing.
JsonPeekRequest& JsonPeekRequest::add(Path path) {
    JsonPeekRequest* node = this;
    for (std::string_view key : path) node = &node->child(key);
    return *this;
}

JsonPeekRequest& JsonPeekRequest::add(const JsonPeekRequest& other) {
    // Merges key by key down the tree; wanted keys that are already here stay and gain the other's
    // children.
    for (const auto& member : other.members_) child(member.key_).add(member);
    return *this;
}

JsonPeekRequest& JsonPeekRequest::add(std::string_view key, const JsonPeekRequest& members) {
    child(key).add(members);
    return *this;
}

JsonPeekRequest& JsonPeekRequest::child(std::string_view key) {
    // Looking first keeps each key unique under its node, so member() may stop at the first match.
    for (auto& member : members_)
        if (member.key_ == key) return member;
    members_.emplace_back().key_ = std::string(key);
    return members_.back();
}

// Null tells the reader that a member is not wanted and needs only checking.
const JsonPeekRequest* JsonPeekRequest::member(std::string_view key) const {
    for (const auto& member : members_)
        if (member.key_ == key) return &member;
    return nullptr;
}

// Null for a name that was not asked for as well as for one the JSON does not have; the result
// does not tell the two apart.
const JsonPeek* JsonPeek::member(std::string_view name) const {
    for (const auto& member : members)
        if (member.key == name) return &member;
    return nullptr;
}

JsonPeek peek_json_value(const Json& value, const JsonPeekRequest& request) {
    JsonPeek peek;
    peek.type = value.type();
    if (value.is_object()) {
        // Counts all members of the object, not just the wanted ones.
        peek.size = value.size();
        for (const auto& wanted : request.members()) {
            auto found = value.find(wanted.key());
            // An absent key is left out instead of being stored as null, so a real JSON null can
            // still be recognised.
            if (found == value.end()) continue;
            peek.members.push_back(peek_json_value(*found, wanted));
            // The recursive call knows nothing of the key it was reached by, so the name is added
            // here.
            peek.members.back().key = wanted.key();
        }
        order_by_name(peek.members);
    } else if (value.is_array()) {
        peek.size = value.size();
    } else {
        peek.scalar = value;
    }
    return peek;
}

std::optional<JsonPeek> peek_json_text(std::string_view text, const JsonPeekRequest& request) {
    return PeekReader(text).read(request);
}

}  // namespace scoreharbour
