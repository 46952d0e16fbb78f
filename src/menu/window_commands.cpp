#include "menu/window_commands.h"

namespace scoreharbour {

void bind_window_commands(CommandTable&) {}

}  // namespace scoreharbour
