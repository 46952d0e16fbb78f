#pragma once

// The autosaved current work: the page's text, stored as it came once it
// has passed a JSON check, and set aside when the page cannot use it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lib/result.h"

namespace scoreharbour {

// Succeeds when `contents` may be stored (byte for byte, as it came); fails
// with "Refusing to save invalid session data: {}" when it is not one JSON value.
Status check_session_data(std::string_view contents);

// The workspace's text, or none without a file. A file damaged outside the
// program may hold bytes that are not UTF-8: each such byte reads as U+FFFD,
// so the page still restores the work or sets the file aside, instead of
// being refused it (and saving nothing) at every start. Message: "Could not
// read {}: {}".
Result<std::optional<std::string>> read_workspace_file(const std::filesystem::path& file);

// "workspace-damaged-<seconds>.json"
std::string damaged_workspace_name(std::uint64_t seconds);

// Renames the workspace file to its damaged name beside it; a name already
// taken (a second one in the same second) is never replaced: the copy gets
// the next free name. No file: nothing happens. Message: "Could not set
// aside {}: {}".
Status set_aside_workspace_file(const std::filesystem::path& file, std::uint64_t seconds);

}  // namespace scoreharbour
