#pragma once

// The shapes that cross between the page and the dispatcher.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "lib/result.h"

namespace scoreharbour {

using Json = nlohmann::json;
// Answers keep the order their keys were given in, where the page's side
// documents one; a `Json` answer comes out with its keys sorted.
using OrderedJson = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

// The bytes as the text that files and the JSON reader take, without a copy.
inline std::string_view bytes_text(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Header names are lower-case; values arrive as sent (still percent-encoded).
using Headers = std::map<std::string, std::string>;

struct CommandRequest {
    std::string name;
    // Either a JSON body (`raw` false) or a file's bytes plus headers.
    bool raw = false;
    Bytes body;
    Headers headers;
};

// A command's success: a JSON value, or raw bytes (read_project_file).
struct RawAnswer {
    Bytes bytes;
};
using CommandAnswer = std::variant<OrderedJson, RawAnswer>;
using CommandOutcome = Result<CommandAnswer>;

// Called exactly once per request, on the main thread.
using Responder = std::function<void(CommandOutcome)>;

CommandOutcome answer(OrderedJson value);
CommandOutcome answer_null();

// A JSON answer as the page receives it: compact, with any byte that is not
// UTF-8 replaced.
std::string answer_text(const OrderedJson& value);

}  // namespace scoreharbour
