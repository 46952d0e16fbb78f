#pragma once

#include <string_view>

#include "platform/dialogs.h"

namespace scoreharbour {

// Every message and confirmation box carries this title.
inline constexpr std::string_view message_box_title = "ScoreHarbour";

// "warning" and "error" give their own icons; any other text, letter case
// included, gives the information icon.
platform::MessageKind message_kind_of(std::string_view kind);

}  // namespace scoreharbour
