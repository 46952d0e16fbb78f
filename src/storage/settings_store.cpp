/*
 * Turns the settings map into JSON text and back, and reads or replaces the file that holds it.
 * Reading goes through `parse_json_text` and then demands a flat object of strings; writing hands
 * the rendered text to `write_atomically`.
 */
#include "storage/settings_store.h"

#include <nlohmann/json.hpp>

#include "storage/file_utils.h"
#include "storage/json_text.h"

namespace scoreharbour {

namespace {

std::string kind_of(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    // Signed, unsigned and floating numbers are separate types in the library but one kind in a
    // message.
    default: return "a number";
    }
}

}  // namespace

std::string render_settings(const SettingsMap& settings) {
    Json object = Json::object();
    for (const auto& [key, value] : settings) object[key] = value;
    return compose_json(object);
}

Result<SettingsMap> parse_settings(std::string_view text) {
    auto parsed = parse_json_text(text);
    if (!parsed) return parsed.failure();
    if (!parsed->is_object()) return fail("expected an object at the top level, found " + kind_of(*parsed));
    SettingsMap settings;
    for (const auto& [key, value] : parsed->items()) {
        // One wrong value refuses the whole text: {"a": 1} gives `the value of "a" is a number,
        // not a string`.
        if (!value.is_string()) return fail("the value of \"" + key + "\" is " + kind_of(value) + ", not a string");
        settings[key] = value.get<std::string>();
    }
    return settings;
}

Result<SettingsMap> read_settings_file(const std::filesystem::path& file) {
    auto text = read_text_if_present(file);
    if (!text) return text.failure();
    if (!*text) return SettingsMap{};
    auto settings = parse_settings(**text);
    // Only a parsing fault is called damage; a file that could not be read keeps its own message.
    if (!settings) return fail("Settings file " + path_text(file) + " is damaged: " + settings.error());
    return settings;
}

// Entries missing from `settings` are gone from the file afterwards, as nothing is merged.
Status write_settings_file(const std::filesystem::path& file, const SettingsMap& settings) {
    return write_atomically(file, render_settings(settings));
}

}  // namespace scoreharbour
