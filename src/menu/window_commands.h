#pragma once

#include "lib/command_table.h"

namespace scoreharbour {

// zoom_step, zoom_factor, set_recent_files, set_print_layout and session_cleared.
void add_window_commands(CommandTable& table);

}  // namespace scoreharbour
