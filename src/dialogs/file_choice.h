#pragma once

// Rules shared by every file chooser of the host.

#include <filesystem>
#include <string>
#include <string_view>

#include "lib/result.h"
#include "platform/dialogs.h"

namespace scoreharbour {

// "Unsupported location: {}"
std::string unsupported_location_message(std::string_view location);

// The picked entry's local path, or the refusal of one that is not local.
Result<std::filesystem::path> local_path_of(const platform::PickedEntry& entry);

// A glob that matches files ending ".<extension>" in any letter case:
// "json" -> "*.[jJ][sS][oO][nN]"; "*" matches every file.
std::string extension_pattern(std::string_view extension);

}  // namespace scoreharbour
