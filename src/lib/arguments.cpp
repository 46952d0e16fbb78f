/*
 * Checks a command's JSON arguments against its specs, then hands them out as typed values.
 * decode_arguments walks the specs and calls the check each kind points to; the first failure ends
 * the walk and becomes a sentence naming key and command. The accessors of Arguments convert
 * without checking ranges again, so they rely on decode_arguments having passed for the same key
 * with a matching kind. Keys that no spec names are ignored.
 */
#include "lib/arguments.h"

#include <limits>
#include <stdexcept>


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

// The JSON library stores a parsed whole number as unsigned, or as signed when it is negative, so
// each form has its own range test. For i32, 2147483648 arrives unsigned and exceeds 2147483647;
// for u32, -1 arrives signed and is below 0. A float is refused even when whole, such as 3.0.
template <class Int>
Status check_integer(const Json& value, std::string_view expected) {
    auto out_of_range = [&] {
        return fail("invalid value: integer `" + value.dump() + "`, expected " + std::string(expected));
    };
    // Must come before the signed test: is_number_integer is also true for unsigned values, and
    // one above the int64 maximum would turn negative in get<std::int64_t>.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return out_of_range();
        return done();
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
            number > static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
            return out_of_range();
        return done();
    }
    return fail(invalid_type(value, expected));
}

// Throws for an absent key, since a handler asking for one its specs did not require is a
// programming error; run_command turns the exception into a failed answer. The reference points
// into `object`.
const Json& member(const Json& object, std::string_view key) {
    auto found = object.find(std::string(key));
    if (found == object.end()) throw std::logic_error("argument " + std::string(key) + " was not decoded");
    return *found;
}

}  // namespace

std::string invalid_type(const Json& value, std::string_view expected) {
    return "invalid type: " + type_name(value) + ", expected " + std::string(expected);
}

Status check_text(const Json& value) {
    if (value.is_string()) return done();
    return fail(invalid_type(value, "a string"));
}

Status check_text_list(const Json& value) {
    if (!value.is_array()) return fail(invalid_type(value, "a sequence"));
    for (const auto& item : value)
        if (auto checked = check_text(item); !checked) return checked;
    return done();
}

Status check_i32(const Json& value) { return check_integer<std::int32_t>(value, "i32"); }

Status check_u32(const Json& value) { return check_integer<std::uint32_t>(value, "u32"); }

Status check_text_map(const Json& value) {
    if (!value.is_object()) return fail(invalid_type(value, "a map"));
    for (const auto& [key, item] : value.items())
        if (!item.is_string()) return fail(invalid_type(item, "a string") + " at key \"" + key + "\"");
    return done();
}

std::string invalid_args_message(std::string_view key, std::string_view command, std::string_view reason) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

Status decode_arguments(std::string_view command, std::span<const ArgSpec> specs, const Json& args) {
    for (const auto& spec : specs) {
        // Arguments that are not an object count as having no keys: optional ones are skipped,
        // required ones reported missing.
        auto found = args.is_object() ? args.find(std::string(spec.key)) : args.end();
        bool absent = !args.is_object() || found == args.end();
        // Null skips the check only for optional kinds. For a required one it goes on to the
        // check: text refuses it as "invalid type: null", any_json accepts it.
        if (spec.kind.optional && (absent || found->is_null())) continue;
        if (absent) {
            return fail(invalid_args_message(spec.key, command,
                                             "command " + std::string(command) + " missing required key " +
                                                 std::string(spec.key)));
        }
        if (auto checked = spec.kind.check(*found); !checked)
            return fail(invalid_args_message(spec.key, command, checked.error()));
    }
    return done();
}

// False for null as well as for an absent key, so the optional accessors give nullopt for both.
bool Arguments::has(std::string_view key) const {
    auto found = json_.find(std::string(key));
    return found != json_.end() && !found->is_null();
}

std::string Arguments::text(std::string_view key) const { return member(json_, key).get<std::string>(); }

std::filesystem::path Arguments::path(std::string_view key) const { return std::filesystem::path(text(key)); }

std::optional<std::string> Arguments::optional_text(std::string_view key) const {
    if (!has(key)) return std::nullopt;
    return member(json_, key).get<std::string>();
}

// The conversion itself would silently truncate a larger number; check_i32 has to have refused it
// earlier.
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
