#pragma once

// Links inside a project are read through but never written through: a
// project folder someone hands over may hold a link in place of one of its
// own folders, and a write, move or deletion would then land on whatever the
// link points at. Every file routine that changes something reaches its
// folder here, and acts relative to the folder opened, so a link swapped in
// between the look and the act is refused rather than followed.

#include <filesystem>
#include <optional>
#include <string_view>

#include "lib/result.h"

namespace scoreharbour {

// The file whose presence makes a folder a project.
inline constexpr std::string_view project_marker_name = "scoreharbour-project.json";

// An open folder, closed when it goes.
class FolderHandle {
public:
    explicit FolderHandle(int fd = -1) : fd_(fd) {}
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Whether the folders a change needs are made when missing.
enum class MissingFolders { Make, Refuse };

// A folder opened for a change in it. `made` tells whether the folder itself
// was made on the way.
struct ChangeFolder {
    FolderHandle folder;
    bool made = false;
};

// Opens `folder` one part at a time from the root. The project is the
// outermost folder on the way that holds the marker, so a project reached
// through a link of its own is still written in; every part below it is
// opened without following a link, and a link there is refused, naming it,
// with the error `too_many_symbolic_link_levels` (the system's own refusal
// to follow a link). ".." goes back to the folder it came from. Folders made
// on the way (`MissingFolders::Make`) are flushed into their parents. Other
// failures are the system's cause alone; a path holding a NUL is refused.
Result<ChangeFolder> open_folder_for_change(const std::filesystem::path& folder,
                                            MissingFolders missing = MissingFolders::Refuse);

// Whether the failure is the refusal of a link inside a project.
bool is_link_refusal(const Failure& failure);

// The first link on the way from the project folder down to `folder` (that
// folder itself included), as `open_folder_for_change` meets it; nothing
// when there is none, or the way ends before one.
std::optional<std::filesystem::path> link_inside_project(const std::filesystem::path& folder);

// Refuses a change in `folder` when `link_inside_project` finds a link there,
// with the failure `open_folder_for_change` gives for it.
Status refuse_link_inside_project(const std::filesystem::path& folder);

// A path the page names for a project of its own is inside that project only
// when it is so as written: below the project folder's own path, with no ".."
// that climbs out. The link check of the folders below is the change's own.
bool lies_below_project(const std::filesystem::path& project, const std::filesystem::path& path);

}  // namespace scoreharbour
