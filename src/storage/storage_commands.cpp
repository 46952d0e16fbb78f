#include "storage/storage_commands.h"

namespace scoreharbour {

void bind_storage_commands(CommandTable&) {}

}  // namespace scoreharbour
