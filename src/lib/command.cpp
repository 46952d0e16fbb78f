#include "lib/command.h"

#include <nlohmann/json.hpp>

namespace scoreharbour {

CommandOutcome answer(OrderedJson value) { return CommandAnswer{std::move(value)}; }
CommandOutcome answer_null() { return CommandAnswer{OrderedJson(nullptr)}; }

std::string answer_text(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace scoreharbour
