/*
 * Derives the settings and workspace paths from one base folder, so a failed Documents lookup
 * reaches callers of either path with the same failure.
 */
#include "storage/data_folder.h"

namespace scoreharbour {

Result<std::filesystem::path> data_folder(const platform::UserFolders& folders) {
    auto documents = folders.documents();
    // Joined to an empty path, the folder name would become relative to the working directory.
    if (!documents || documents->empty()) return fail("Could not find the Documents folder: unknown path");
    return *documents / "ScoreHarbour";
}

Result<std::filesystem::path> settings_file_path(const platform::UserFolders& folders) {
    auto folder = data_folder(folders);
    if (!folder) return folder.failure();
    return *folder / "Settings" / "settings.json";
}

Result<std::filesystem::path> workspace_file_path(const platform::UserFolders& folders) {
    auto folder = data_folder(folders);
    if (!folder) return folder.failure();
    return *folder / "Current Work" / "workspace.json";
}

}  // namespace scoreharbour
