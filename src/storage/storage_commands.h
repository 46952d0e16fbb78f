#pragma once

#include "lib/command_table.h"

namespace scoreharbour {

// Binds the handlers of settings, the workspace, session documents, unsaved changes and downloads.
void bind_storage_commands(CommandTable& table);

}  // namespace scoreharbour
