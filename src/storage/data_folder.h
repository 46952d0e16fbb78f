#pragma once

// Where the host keeps the page's settings and the autosaved current work:
// "ScoreHarbour" in the user's Documents folder.

#include <filesystem>

#include "lib/result.h"
#include "platform/desktop.h"

namespace scoreharbour {

// Not created here: the first write into it makes it.
Result<std::filesystem::path> data_folder(const platform::UserFolders& folders);

// "Settings"/settings.json in the data folder.
Result<std::filesystem::path> settings_file_path(const platform::UserFolders& folders);

// "Current Work"/workspace.json in the data folder.
Result<std::filesystem::path> workspace_file_path(const platform::UserFolders& folders);

}  // namespace scoreharbour
