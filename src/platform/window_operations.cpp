/*
 * Answers a named window operation by parsing its body, checking the grant, making sure the window
 * exists and then running the table entry of that name. The order matters: a caller without the
 * grant gets the refusal whether or not the window exists. The table's entries are plain functions
 * handed the window and the arguments, so nothing is kept here between calls.
 */
#include "platform/window_operations.h"

#include <string>

#include <nlohmann/json.hpp>

namespace scoreharbour::platform {

namespace {

using Operation = CommandOutcome (*)(MainWindow& window, const Json& args);

struct WindowOperation {
    std::string_view name;
    Operation run;
};

// A missing member and one that is not a string both give an empty string, so callers cannot tell
// them apart: {"title": 5} sets an empty title.
std::string text_member(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

// Another event name is answered with null too and leaves the window as it was.
CommandOutcome listen(MainWindow& window, const Json& args, bool listening) {
    if (text_member(args, "event") == close_request_event) window.set_page_handles_close(listening);
    return answer_null();
}

// Lambdas here must capture nothing, or they would not convert to the Operation function pointer.
constexpr WindowOperation operations[] = {
    {"window:set_title",
     [](MainWindow& window, const Json& args) {
         window.set_title(text_member(args, "title"));
         return answer_null();
     }},
    {"window:show",
     [](MainWindow& window, const Json&) {
         window.show();
         return answer_null();
     }},
    {"window:set_focus",
     [](MainWindow& window, const Json&) {
         window.focus();
         return answer_null();
     }},
    {"window:destroy",
     [](MainWindow& window, const Json&) {
         window.destroy_soon();
         return answer_null();
     }},
    {"window:is_visible",
     [](MainWindow& window, const Json&) { return answer(window.is_visible().value_or(false)); }},
    {"window:title", [](MainWindow& window, const Json&) { return answer(window.title()); }},
    {"event:listen", [](MainWindow& window, const Json& args) { return listen(window, args, true); }},
    {"event:unlisten", [](MainWindow& window, const Json& args) { return listen(window, args, false); }},
};

// An empty body counts as {}, so an operation without arguments need send none. Valid JSON that is
// no object, such as [1], drops out of the try block to the same failure as malformed text.
Result<Json> parse_object(const Bytes& body) {
    if (body.empty()) return Json::object();
    try {
        auto value = Json::parse(body.begin(), body.end());
        if (value.is_object()) return value;
    } catch (const Json::exception&) {
    }
    return fail("The window operation's arguments must be one JSON object.");
}

}  // namespace

CommandOutcome run_window_operation(MainWindow& window, const AppConfig& config, std::string_view operation,
                                    const Headers& headers, const Bytes& body) {
    auto args = parse_object(body);
    if (!args) return args.failure();
    std::string label = text_member(*args, "label");
    auto origin = headers.find("origin");
    std::string page_origin = config.page_origin();
    std::string request_origin = origin == headers.end() ? page_origin : origin->second;
    if (!is_operation_granted(config.permissions, label, request_origin, page_origin, operation))
        return fail(refused_operation_message(operation));
    if (!window.exists()) return fail("The window " + label + " does not exist.");
    // Names are compared exactly; a granted name without an entry falls through to the last
    // failure.
    for (const auto& known : operations)
        if (known.name == operation) return known.run(window, *args);
    return fail(std::string(operation) + " is not available in this build.");
}

std::vector<std::string_view> window_operation_names() {
    std::vector<std::string_view> names;
    for (const auto& known : operations) names.push_back(known.name);
    return names;
}

}  // namespace scoreharbour::platform
