#pragma once

// Argument decoding: each command names its keys and their kinds; the
// dispatcher checks them all before the handler runs, so handlers read
// values that are already known to have the right shape.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/command.h"

namespace scoreharbour {

enum class ArgKind {
    Text,              // a JSON string
    OptionalText,      // a string, null or absent
    Int32,             // a whole number that fits a signed 32-bit integer
    TextList,          // an array of strings
    OptionalTextList,  // an array of strings, null or absent
    AnyJson,           // any JSON value, null included; the key must be present
    SettingsMap,       // an object whose values are all strings
    AssignmentInfo,    // an object of the assignment-info keys, each optional
    AssignmentUpdates, // an array of {assignment, info, details?}
};

struct ArgSpec {
    std::string_view key;
    ArgKind kind;
};

// Checks `args` against `specs`; the failure is the page-facing sentence.
Status decode_arguments(std::string_view command, std::span<const ArgSpec> specs, const Json& args);

// "invalid args `{key}` for command `{command}`: {reason}"
std::string invalid_args_message(std::string_view key, std::string_view command, std::string_view reason);

// A decoded request as the handler sees it.
class Arguments {
public:
    static Arguments from_json(Json object) { return Arguments(std::move(object), false, {}, {}); }
    static Arguments from_raw(Bytes body, Headers headers) {
        return Arguments(Json::object(), true, std::move(body), std::move(headers));
    }

    const Json& json() const { return json_; }
    bool is_raw() const { return raw_; }
    const Bytes& body() const { return body_; }
    const Headers& headers() const { return headers_; }

    // Accessors for keys the command's specs have already checked.
    std::string text(std::string_view key) const;
    std::optional<std::string> optional_text(std::string_view key) const;
    std::int32_t int32(std::string_view key) const;
    std::vector<std::string> text_list(std::string_view key) const;
    std::optional<std::vector<std::string>> optional_text_list(std::string_view key) const;
    const Json& value(std::string_view key) const;
    bool has(std::string_view key) const;

private:
    Arguments(Json json, bool raw, Bytes body, Headers headers)
        : json_(std::move(json)), raw_(raw), body_(std::move(body)), headers_(std::move(headers)) {}

    Json json_;
    bool raw_ = false;
    Bytes body_;
    Headers headers_;
};

}  // namespace scoreharbour
