#pragma once

// Handlers of the host's own commands (the window, the launch document).

#include "lib/arguments.h"
#include "lib/host_context.h"

namespace scoreharbour {

CommandOutcome take_launch_file_command(HostContext& context, const Arguments& args);

}  // namespace scoreharbour
