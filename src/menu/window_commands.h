#pragma once

#include "lib/command_table.h"

namespace scoreharbour {

// Binds the handlers of zoom_step, set_recent_files, show_message, confirm_dialog, open_external.
void bind_window_commands(CommandTable& table);

}  // namespace scoreharbour
