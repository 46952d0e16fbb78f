#pragma once

// A few members of a JSON value, read straight from its text without
// building the value. The scan reads the same handful of members from
// every session and loose JSON file; building whole documents for that cost
// it most of its time.
//
// The text is still checked in full: a text is peeked exactly when the
// host's reader would accept it (valid UTF-8, one JSON value, no number too
// large for a double, nesting within `max_json_nesting`), and then the peek
// equals the one taken from the parsed value.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>  // a peek holds a scalar

#include "lib/command.h"

namespace scoreharbour {

// Which members to look at: a tree of member names, such as
// {{"rubric", "criteria"}, {"classList", "students"}, {"finalGrades"}}.
class JsonPeekRequest {
public:
    using Path = std::initializer_list<std::string_view>;

    JsonPeekRequest() = default;
    JsonPeekRequest(std::initializer_list<Path> paths);

    JsonPeekRequest& add(Path path);
    JsonPeekRequest& add(const JsonPeekRequest& other);
    // `members` wanted inside the member `key`.
    JsonPeekRequest& add(std::string_view key, const JsonPeekRequest& members);

    // The request for one member, or nothing when that member is not wanted.
    const JsonPeekRequest* member(std::string_view key) const;
    const std::string& key() const { return key_; }
    const std::vector<JsonPeekRequest>& members() const { return members_; }

private:
    JsonPeekRequest& child(std::string_view key);

    std::string key_;  // the member this request is for; empty at the root
    std::vector<JsonPeekRequest> members_;
};

// What was seen of one value: its type, its value when it is a string,
// number, boolean or null, its size when it is an array or object, and the
// wanted members it holds, ordered by name.
struct JsonPeek {
    std::string key;  // the member's name; empty at the root
    Json::value_t type = Json::value_t::null;
    Json scalar;            // null for arrays and objects
    std::size_t size = 0;   // elements of an array, distinct members of an object
    std::vector<JsonPeek> members;

    bool is_object() const { return type == Json::value_t::object; }
    bool is_array() const { return type == Json::value_t::array; }
    bool is_string() const { return type == Json::value_t::string; }
    bool is_container() const { return is_object() || is_array(); }

    // A wanted member that is present (whatever its value), else nothing.
    const JsonPeek* member(std::string_view name) const;
    bool contains(std::string_view name) const { return member(name) != nullptr; }

    friend bool operator==(const JsonPeek&, const JsonPeek&) = default;
};

// The peek of a parsed value. Duplicate names count once, the last one
// wins, as in the parsed value.
JsonPeek peek_json_value(const Json& value, const JsonPeekRequest& request);

// The peek of a JSON text, or nothing when the host's reader would refuse
// the text. Byte-order marks are not skipped here.
std::optional<JsonPeek> peek_json_text(std::string_view text, const JsonPeekRequest& request);

}  // namespace scoreharbour
