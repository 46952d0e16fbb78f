#include "lib/command.h"

#include <nlohmann/json.hpp>

namespace scoreharbour {

CommandOutcome answer(Json value) { return CommandAnswer{std::move(value)}; }
CommandOutcome answer_null() { return CommandAnswer{Json(nullptr)}; }

}  // namespace scoreharbour
