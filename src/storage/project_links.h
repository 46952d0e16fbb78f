#pragma once

// Links inside a project are read through but never written through: a
// project folder someone hands over may hold a link in place of one of its
// own folders, and a write, move or deletion would then land on whatever the
// link points at. Every file routine that changes something reaches its
// folder here, and acts relative to the folder opened, so a link swapped in
// between the look and the act is refused rather than followed.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// "{} is not a ScoreHarbour project folder."
std::string not_a_project_folder_message(const std::filesystem::path& folder);

// The project folders one command has found to be projects, held open until
// it ends; one for each command run, on the thread that runs it. A folder
// swapped in at a project's path while the command runs (a link to a
// look-alike, or to another project) is then neither checked nor written in.
class HeldProjects {
public:
    HeldProjects();
    ~HeldProjects();
    HeldProjects(const HeldProjects&) = delete;
    HeldProjects& operator=(const HeldProjects&) = delete;

private:
    friend struct HeldProjectsAccess;
    struct Held {
        std::filesystem::path key;    // absolute, as written, without a trailing separator
        std::filesystem::path named;  // as the command gave it, for its messages
        FolderHandle folder;
    };
    std::vector<Held> held_;
    HeldProjects* outer_;
};

// Whether `folder` holds a file named like the marker (links followed; a
// folder of that name does not count). While a command runs, a folder found
// to be a project is held: asked again, the held folder answers, and every
// change at or below that path is made in it.
bool is_project_folder(const std::filesystem::path& folder);

// Where a read of `path` starts: for a path at or below a project the
// running command checked, that held folder and the rest of the path (so a
// command reads what it writes in), else the path itself from the working
// folder. The folder stays open while the command runs.
struct ReadingPlace {
    int folder;
    std::filesystem::path name;
};
ReadingPlace place_for_reading(const std::filesystem::path& path);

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
// to follow a link). A path the running command has found to be a project
// (`is_project_folder`) is that held folder, however the path leads now; a
// held folder that no longer holds the marker is refused with
// `not_a_project_folder_message`. ".." goes back to the folder it came from.
// Folders made on the way (`MissingFolders::Make`) are flushed into their
// parents. Other failures are the system's cause alone; a path holding a NUL
// is refused.
Result<ChangeFolder> open_folder_for_change(const std::filesystem::path& folder,
                                            MissingFolders missing = MissingFolders::Refuse);

// Whether the failure is the refusal of a link inside a project.
bool is_link_refusal(const Failure& failure);

// The entry at `path` (its `st_mode`, a link there not followed) as a change
// there would meet it: in the folder `open_folder_for_change` reaches.
// Nothing when there is no entry, or the way there ends for the system's
// cause; the failure is a link refused on the way, or a held project that is
// no longer one.
Result<std::optional<mode_t>> entry_type_for_change(const std::filesystem::path& path);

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
