#pragma once

// Session documents: the host moves their text between the page and the
// disk and shows the open and save dialogs; it never looks inside.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/command_table.h"

namespace scoreharbour {

inline constexpr std::string_view document_extension = "scoreharbour";

// {path, contents} of a UTF-8 text file, `path` as given; otherwise "Could
// not open {}: {}".
Result<OrderedJson> read_document_text(const std::string& path);

// The first entry naming an existing folder.
std::optional<std::filesystem::path> first_existing_folder(const std::vector<std::string>& folders);

// A chosen Save As name without any extension gets ".scoreharbour"; any
// other extension, an empty one ("name.") included, stays.
struct SaveAsTarget {
    std::filesystem::path path;
    bool extension_added = false;
};
SaveAsTarget save_as_target(const std::filesystem::path& chosen);

// The file name of a new version: `file_name` trimmed, every trailing
// ".scoreharbour" removed, made usable, with one ".scoreharbour" added.
// Nothing when no usable name is left.
std::optional<std::string> version_file_name(std::string_view file_name);

// read_document, save_document, save_document_as, save_document_version, open_document_dialog.
void add_session_document_commands(CommandTable& table);

}  // namespace scoreharbour
