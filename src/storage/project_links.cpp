/*
 * Reaches the folder of a change or a read so that links inside a project cannot redirect it.
 * `is_project_folder` keeps each project it finds open in the running command's `HeldProjects`,
 * reached through the thread's `current_projects`. `walk` opens a path part by part, switches to a
 * held folder where one matches, and stops following links once a project marker was met. The
 * functions that open, inspect or refuse on behalf of a change are thin readings of its result,
 * while `place_for_reading` only looks up held folders. A `HeldProjects` must therefore exist
 * before the first check for folders to be held.
 */
#include "storage/project_links.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "storage/file_utils.h"

namespace scoreharbour {

namespace fs = std::filesystem;

// A handle of -1 owns nothing, which is the state a move leaves behind, so each descriptor is
// closed once.
FolderHandle::~FolderHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    // Without this test, assigning a handle to itself would close the descriptor it is about to
    // keep.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// The running command's projects; none outside a command.
thread_local HeldProjects* current_projects = nullptr;

// Registers itself as the innermost entry of a chain on this thread, and the destructor puts the
// outer one back. Nested instances must therefore end in reverse order, on the thread that made
// them.
HeldProjects::HeldProjects() : outer_(current_projects) { current_projects = this; }

HeldProjects::~HeldProjects() { current_projects = outer_; }

std::string not_a_project_folder_message(const fs::path& folder) {
    return path_text(folder) + " is not a ScoreHarbour project folder.";
}

namespace {

// Returns the descriptor, or a negative number with `errno` left for the caller. `O_NOFOLLOW`
// guards only the last part of a name, which is why `walk` passes single parts.
int open_folder_at(int parent, const char* name, bool follow) {
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    int fd;
    do {
        fd = ::openat(parent, name, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool is_link_at(int parent, const char* name) {
    struct stat status {};
    return ::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

bool holds_project_marker(int folder) {
    struct stat status {};
    return ::fstatat(folder, std::string(project_marker_name).c_str(), &status, 0) == 0 && S_ISREG(status.st_mode);
}

// The same folder however the path is written: absolute, ".." and "."
// taken as written, no trailing separator.
fs::path folder_key(const fs::path& folder) {
    std::error_code error;
    fs::path whole = folder.is_absolute() ? folder : fs::absolute(folder, error);
    fs::path key = whole.lexically_normal();
    // "/a/b/" normalises with its trailing separator and has no filename, so its parent "/a/b"
    // becomes the key. The root has no relative path and stays as it is.
    if (!key.has_filename() && key.has_relative_path()) key = key.parent_path();
    return key;
}

}  // namespace

struct HeldProjectsAccess {
    // Searches the innermost command first, then those around it. The pointer leads into a vector,
    // so a later `hold` may invalidate it.
    static const HeldProjects::Held* find(const fs::path& key) {
        for (HeldProjects* projects = current_projects; projects; projects = projects->outer_)
            for (const auto& held : projects->held_)
                if (held.key == key) return &held;
        return nullptr;
    }
    // Needs a running command: `current_projects` is used without a test, so the caller makes it.
    static void hold(fs::path key, fs::path named, FolderHandle folder) {
        current_projects->held_.push_back({std::move(key), std::move(named), std::move(folder)});
    }
};

bool is_project_folder(const fs::path& folder) {
    // The system calls take C strings and would see only the part before the NUL.
    if (folder.native().find('\0') != std::string::npos) return false;
    const bool in_command = current_projects != nullptr;
    fs::path key = in_command ? folder_key(folder) : fs::path();
    if (in_command) {
        // The held folder is asked for its marker afresh, so a project whose marker has gone
        // answers false even though it stays held.
        if (const auto* held = HeldProjectsAccess::find(key)) return holds_project_marker(held->folder.get());
    }
    FolderHandle opened(open_folder_at(AT_FDCWD, folder.empty() ? "." : folder.c_str(), true));
    if (opened.get() < 0 || !holds_project_marker(opened.get())) return false;
    // Holds the very descriptor that was checked; opening the path again could reach another
    // folder. A folder that is no project is not held and is looked up anew next time.
    if (in_command) HeldProjectsAccess::hold(std::move(key), folder, std::move(opened));
    return true;
}

ReadingPlace place_for_reading(const fs::path& path) {
    if (!current_projects || path.empty()) return {AT_FDCWD, path};
    const fs::path key = folder_key(path);
    // Climbs from the path itself towards the root, so with projects held at "/p" and "/p/q", a
    // read of "/p/q/x" starts in "/p/q" with the name "x".
    for (auto parent = key; parent.has_relative_path(); parent = parent.parent_path()) {
        if (const auto* held = HeldProjectsAccess::find(parent)) {
            fs::path rest = key.lexically_relative(parent);
            return {held->folder.get(), rest.empty() ? fs::path(".") : rest};
        }
    }
    return {AT_FDCWD, path};
}

namespace {

int sync_folder(int folder) {
    while (::fsync(folder) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// `is_link_refusal` recognises a refusal by these closing words, so they must remain the end of
// the message.
constexpr std::string_view link_refusal_words = " is a link to another place, so nothing was changed through it";

Failure link_failure(const fs::path& link) {
    return fail(path_text(link) + std::string(link_refusal_words),
                std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

// Where a walk stopped short: the link met, or the system's cause.
struct Stop {
    Failure failure;
    std::optional<fs::path> link;
};

// Keeps the open folders in `way`, the last being the current one. On failure `stop` also receives
// the link met, which the result alone could not tell apart from other causes.
Result<ChangeFolder> walk(const fs::path& folder, MissingFolders missing, std::optional<Stop>& stop) {
    auto stopped = [&](Failure failure, std::optional<fs::path> link = std::nullopt) -> Result<ChangeFolder> {
        stop = Stop{failure, std::move(link)};
        return failure;
    };
    if (folder.native().find('\0') != std::string::npos)
        return stopped(fail(std::string(path_holds_nul_cause), std::make_error_code(std::errc::invalid_argument)));
    std::error_code error;
    const fs::path whole = folder.is_absolute() ? folder : fs::absolute(folder, error);
    if (error) return stopped(system_failure(error));

    // Each folder on the way stays open: ".." goes back to the one before,
    // never to wherever the system would find a parent now.
    std::vector<FolderHandle> way;
    way.emplace_back(open_folder_at(AT_FDCWD, whole.root_path().empty() ? "." : whole.root_path().c_str(), true));
    if (way.back().get() < 0) return stopped(system_failure(errno));
    std::size_t project_at = 0;  // the project's place on the way; 0 outside one
    if (holds_project_marker(way.back().get())) project_at = 1;
    fs::path walked = whole.root_path();
    bool made = false;
    const fs::path parts = whole.relative_path();
    for (auto at = parts.begin(); at != parts.end(); ++at) {
        const fs::path& part = *at;
        // Skipped before `made` is reset, so "new/" still reports that "new" was made.
        if (part.empty() || part == ".") continue;
        walked /= part;
        made = false;
        if (part == "..") {
            // At the root there is nothing to go back to, so ".." stays there.
            if (way.size() > 1) way.pop_back();
            // `project_at` is the size `way` had when the project was opened. With a project at
            // "/home/p" it is 3; ".." shrinks `way` to 2, the project is left, and links are
            // followed again.
            if (project_at > way.size()) project_at = 0;
            continue;
        }
        // A project the command checked is the folder it checked.
        if (current_projects) {
            if (const auto* held = HeldProjectsAccess::find(folder_key(walked))) {
                if (!holds_project_marker(held->folder.get()))
                    return stopped(fail(not_a_project_folder_message(held->named)));
                // `way` closes its folders when the walk ends, so it gets a duplicate and the held
                // descriptor stays open for the command.
                int fd = ::fcntl(held->folder.get(), F_DUPFD_CLOEXEC, 0);
                if (fd < 0) return stopped(system_failure(errno));
                way.emplace_back(fd);
                if (project_at == 0) project_at = way.size();
                continue;
            }
        }
        // Settled before the part is opened: the project folder may itself be reached through a
        // link, and only the parts after it may not.
        const bool in_project = project_at != 0;
        int parent = way.back().get();
        int fd = open_folder_at(parent, part.c_str(), !in_project);
        if (fd < 0 && errno == ENOENT && missing == MissingFolders::Make) {
            if (::mkdirat(parent, part.c_str(), 0777) == 0) {
                made = true;
                // The parent is flushed before the walk goes on, so the new folder's entry is on
                // disk before anything is put in it.
                if (int synced = sync_folder(parent)) return stopped(system_failure(synced));
            } else if (errno != EEXIST) {
                return stopped(system_failure(errno));
            }
            // Also reached when another process made the folder first (`EEXIST`). The second open
            // still refuses a link put there inside a project.
            fd = open_folder_at(parent, part.c_str(), !in_project);
        }
        if (fd < 0) {
            int cause = errno;
            // A refused link can show as either error, and `ENOTDIR` also means a plain file, so
            // the entry itself is looked at. `cause` was saved because that look may change
            // `errno`.
            if (in_project && (cause == ELOOP || cause == ENOTDIR) && is_link_at(parent, part.c_str()))
                return stopped(link_failure(walked), walked);
            // A file where a folder is to be made: refused as making it would be.
            if (cause == ENOTDIR && missing == MissingFolders::Make && std::next(at) == parts.end()) cause = EEXIST;
            return stopped(system_failure(cause));
        }
        way.emplace_back(fd);
        if (!in_project && holds_project_marker(fd)) project_at = way.size();
    }
    return ChangeFolder{std::move(way.back()), made};
}

}  // namespace

Result<ChangeFolder> open_folder_for_change(const fs::path& folder, MissingFolders missing) {
    std::optional<Stop> stop;
    return walk(folder, missing, stop);
}

bool is_link_refusal(const Failure& failure) {
    // The system gives the same error for a circle of links, so the words are needed as well.
    return failure.is(std::errc::too_many_symbolic_link_levels) && failure.message.ends_with(link_refusal_words);
}

Result<std::optional<mode_t>> entry_type_for_change(const fs::path& given) {
    // "/a/b/" becomes "/a/b", so that the last part is the entry asked about and not an empty
    // name.
    const fs::path path = given.has_filename() || !given.has_relative_path() ? given : given.parent_path();
    auto reached = open_folder_for_change(path.parent_path().empty() ? fs::path(".") : path.parent_path());
    if (!reached) {
        // A failure without a system cause is the held project that lost its marker; it is passed
        // on rather than read as "no entry".
        if (is_link_refusal(reached.failure()) || !reached.failure().cause) return reached.failure();
        return std::optional<mode_t>{};
    }
    struct stat status {};
    if (::fstatat(reached->folder.get(), path.filename().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::optional<mode_t>{};
    return std::optional<mode_t>{status.st_mode};
}

std::optional<fs::path> link_inside_project(const fs::path& folder) {
    std::optional<Stop> stop;
    // `Refuse` keeps this look from making folders.
    auto reached = walk(folder, MissingFolders::Refuse, stop);
    if (reached || !stop) return std::nullopt;
    return stop->link;
}

Status refuse_link_inside_project(const fs::path& folder) {
    std::optional<Stop> stop;
    auto reached = walk(folder, MissingFolders::Refuse, stop);
    if (!reached && stop && stop->link) return stop->failure;
    return done();
}

// Compares text alone and touches no disk. For "/p", the path "/p/a/../b" is below, while "/p"
// itself and "/p/../q" are not.
bool lies_below_project(const fs::path& project, const fs::path& path) {
    const fs::path base = project.lexically_normal();
    const fs::path inner = path.lexically_normal();
    auto at = inner.begin();
    for (const auto& part : base) {
        if (part.empty()) continue;  // a trailing separator
        if (at == inner.end() || *at != part) return false;
        ++at;
    }
    bool below = false;
    for (; at != inner.end(); ++at) {
        // Normalising leaves ".." only where a relative path climbs: "../../x" is not below the
        // project "..".
        if (*at == "..") return false;
        if (!at->empty()) below = true;
    }
    return below;
}

}  // namespace scoreharbour
