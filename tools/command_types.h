#pragma once

// The page's command types, as TypeScript, from the host's command
// declarations: the names, which take a file's bytes, and each JSON-body
// command's argument keys with their types.

#include <span>
#include <string>

#include "lib/command_table.h"

namespace scoreharbour::tools {

// Where the page keeps the generated file, from the source folder.
inline constexpr const char* command_types_path = "ui/foundation/bridge/commandTypes.ts";

std::string command_types_ts(std::span<const CommandSpec> commands);

}  // namespace scoreharbour::tools
