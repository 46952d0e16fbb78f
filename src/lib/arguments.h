#pragma once

// Argument decoding: each command names its keys and their kinds; the
// dispatcher checks them all before the handler runs, so handlers read
// values that are already known to have the right shape. A subsystem with
// arguments of its own shape declares their kind beside its commands.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>  // Arguments holds its value

#include "lib/command.h"

namespace scoreharbour {

// Succeeds when `value` is accepted; the failure says why it is not.
using ArgCheck = Status (*)(const Json& value);

struct ArgKind {
    ArgCheck check;
    // Null or absent counts as not given; otherwise the key must be present.
    bool optional;
    // The value's type on the page's side, in TypeScript.
    std::string_view page_type;
};

struct ArgSpec {
    std::string_view key;
    ArgKind kind;
};

// The checks the kinds below are made of, for subsystems' own kinds.
std::string invalid_type(const Json& value, std::string_view expected);
Status check_text(const Json& value);
Status check_text_list(const Json& value);
Status check_i32(const Json& value);
Status check_u32(const Json& value);
Status check_text_map(const Json& value);
inline Status accept_any(const Json&) { return done(); }

namespace arg {
inline constexpr ArgKind text{check_text, false, "string"};
inline constexpr ArgKind optional_text{check_text, true, "string | null"};
// A whole number that fits a signed 32-bit integer.
inline constexpr ArgKind int32{check_i32, false, "number"};
inline constexpr ArgKind text_list{check_text_list, false, "readonly string[]"};
inline constexpr ArgKind optional_text_list{check_text_list, true, "readonly string[] | null"};
// Any JSON value, null included; the key must be present.
inline constexpr ArgKind any_json{accept_any, false, "unknown"};
// An object whose values are all strings.
inline constexpr ArgKind text_map{check_text_map, false, "Readonly<Record<string, string>>"};
}  // namespace arg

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
    std::filesystem::path path(std::string_view key) const;  // a text key, as a path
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
