#include "project/project_commands.h"

namespace scoreharbour {

void bind_project_commands(CommandTable&) {}

}  // namespace scoreharbour
