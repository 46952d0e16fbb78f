#include "storage/project_links.h"

#include <sys/stat.h>

#include <string>
#include <system_error>

#include "storage/file_utils.h"

namespace scoreharbour {

namespace fs = std::filesystem;

namespace {

bool is_link_entry(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool holds_project_marker(const fs::path& folder) {
    struct stat status {};
    return ::stat((folder / project_marker_name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::optional<fs::path> link_inside_project(const fs::path& folder) {
    std::error_code error;
    const fs::path whole = folder.is_absolute() ? folder : fs::absolute(folder, error);
    if (error) return std::nullopt;
    // Each step is looked at as the system will reach it, so "..", "." and
    // doubled separators cannot carry a write past a link unseen.
    fs::path walked = whole.root_path();
    bool in_project = false;
    for (const auto& part : whole.relative_path()) {
        if (part.empty() || part == ".") continue;
        walked /= part;
        if (in_project && is_link_entry(walked)) return walked;
        if (!in_project && holds_project_marker(walked)) in_project = true;
    }
    return std::nullopt;
}

Status refuse_link_inside_project(const fs::path& folder) {
    auto link = link_inside_project(folder);
    if (!link) return done();
    return fail(path_text(*link) + " is a link to another place, so nothing was changed through it",
                std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

}  // namespace scoreharbour
