#pragma once

// The shapes that cross between the page and the dispatcher.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "lib/result.h"

namespace scoreharbour {

using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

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
using CommandAnswer = std::variant<Json, RawAnswer>;
using CommandOutcome = Result<CommandAnswer>;

// Called exactly once per request, on the main thread.
using Responder = std::function<void(CommandOutcome)>;

CommandOutcome answer(Json value);
CommandOutcome answer_null();

}  // namespace scoreharbour
