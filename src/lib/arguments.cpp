#include "lib/arguments.h"

#include <limits>
#include <stdexcept>

#include "assignments/whole_numbers.h"

namespace scoreharbour {

namespace {

std::string type_name(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::string: return "string " + value.dump();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
    }
}

std::string invalid_type(const Json& value, std::string_view expected) {
    return "invalid type: " + type_name(value) + ", expected " + std::string(expected);
}

std::optional<std::string> check_text(const Json& value) {
    if (value.is_string()) return std::nullopt;
    return invalid_type(value, "a string");
}

std::optional<std::string> check_text_list(const Json& value) {
    if (!value.is_array()) return invalid_type(value, "a sequence");
    for (const auto& item : value)
        if (auto reason = check_text(item)) return reason;
    return std::nullopt;
}

template <class Int>
std::optional<std::string> check_integer(const Json& value, std::string_view expected) {
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return "invalid value: integer `" + value.dump() + "`, expected " + std::string(expected);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
            number > static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
            return "invalid value: integer `" + value.dump() + "`, expected " + std::string(expected);
        return std::nullopt;
    }
    return invalid_type(value, expected);
}

std::optional<std::string> check_settings_map(const Json& value) {
    if (!value.is_object()) return invalid_type(value, "a map");
    for (const auto& [key, item] : value.items())
        if (!item.is_string()) return invalid_type(item, "a string") + " at key \"" + key + "\"";
    return std::nullopt;
}

// Every key optional; present keys must have their type (null is not accepted).
std::optional<std::string> check_assignment_info(const Json& value) {
    if (!value.is_object()) return invalid_type(value, "struct AssignmentInfo");
    for (std::string_view key : {"letter", "name", "description", "category"}) {
        auto found = value.find(std::string(key));
        if (found == value.end()) continue;
        if (auto reason = check_text(*found)) return *reason + " at key \"" + std::string(key) + "\"";
    }
    for (std::string_view key : {"number", "order"}) {
        auto found = value.find(std::string(key));
        if (found == value.end() || whole_u32(*found)) continue;  // 7.0 counts as 7
        if (auto reason = check_integer<std::uint32_t>(*found, "u32"))
            return *reason + " at key \"" + std::string(key) + "\"";
    }
    return std::nullopt;
}

std::optional<std::string> check_assignment_updates(const Json& value) {
    if (!value.is_array()) return invalid_type(value, "a sequence");
    for (const auto& update : value) {
        if (!update.is_object()) return invalid_type(update, "struct AssignmentUpdate");
        auto assignment = update.find("assignment");
        if (assignment == update.end()) return std::string("missing field `assignment`");
        if (auto reason = check_text(*assignment)) return *reason + " at key \"assignment\"";
        auto info = update.find("info");
        if (info == update.end()) return std::string("missing field `info`");
        if (auto reason = check_assignment_info(*info)) return reason;
    }
    return std::nullopt;
}

bool is_optional(ArgKind kind) { return kind == ArgKind::OptionalText || kind == ArgKind::OptionalTextList; }

std::optional<std::string> check(ArgKind kind, const Json& value) {
    switch (kind) {
    case ArgKind::Text:
    case ArgKind::OptionalText: return check_text(value);
    case ArgKind::Int32: return check_integer<std::int32_t>(value, "i32");
    case ArgKind::TextList:
    case ArgKind::OptionalTextList: return check_text_list(value);
    case ArgKind::AnyJson: return std::nullopt;
    case ArgKind::SettingsMap: return check_settings_map(value);
    case ArgKind::AssignmentInfo: return check_assignment_info(value);
    case ArgKind::AssignmentUpdates: return check_assignment_updates(value);
    }
    return std::string("unknown argument kind");
}

const Json& member(const Json& object, std::string_view key) {
    auto found = object.find(std::string(key));
    if (found == object.end()) throw std::logic_error("argument " + std::string(key) + " was not decoded");
    return *found;
}

}  // namespace

std::string invalid_args_message(std::string_view key, std::string_view command, std::string_view reason) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

Status decode_arguments(std::string_view command, std::span<const ArgSpec> specs, const Json& args) {
    for (const auto& spec : specs) {
        auto found = args.is_object() ? args.find(std::string(spec.key)) : args.end();
        bool absent = !args.is_object() || found == args.end();
        if (is_optional(spec.kind) && (absent || found->is_null())) continue;
        if (absent) {
            return fail(invalid_args_message(spec.key, command,
                                             "command " + std::string(command) + " missing required key " +
                                                 std::string(spec.key)));
        }
        if (auto reason = check(spec.kind, *found)) return fail(invalid_args_message(spec.key, command, *reason));
    }
    return done();
}

bool Arguments::has(std::string_view key) const {
    auto found = json_.find(std::string(key));
    return found != json_.end() && !found->is_null();
}

std::string Arguments::text(std::string_view key) const { return member(json_, key).get<std::string>(); }

std::optional<std::string> Arguments::optional_text(std::string_view key) const {
    if (!has(key)) return std::nullopt;
    return member(json_, key).get<std::string>();
}

std::int32_t Arguments::int32(std::string_view key) const { return member(json_, key).get<std::int32_t>(); }

std::vector<std::string> Arguments::text_list(std::string_view key) const {
    return member(json_, key).get<std::vector<std::string>>();
}

std::optional<std::vector<std::string>> Arguments::optional_text_list(std::string_view key) const {
    if (!has(key)) return std::nullopt;
    return text_list(key);
}

const Json& Arguments::value(std::string_view key) const { return member(json_, key); }

}  // namespace scoreharbour
