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

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

namespace {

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

int sync_folder(int folder) {
    while (::fsync(folder) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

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
        if (part.empty() || part == ".") continue;
        walked /= part;
        made = false;
        if (part == "..") {
            if (way.size() > 1) way.pop_back();
            if (project_at > way.size()) project_at = 0;
            continue;
        }
        const bool in_project = project_at != 0;
        int parent = way.back().get();
        int fd = open_folder_at(parent, part.c_str(), !in_project);
        if (fd < 0 && errno == ENOENT && missing == MissingFolders::Make) {
            if (::mkdirat(parent, part.c_str(), 0777) == 0) {
                made = true;
                if (int synced = sync_folder(parent)) return stopped(system_failure(synced));
            } else if (errno != EEXIST) {
                return stopped(system_failure(errno));
            }
            fd = open_folder_at(parent, part.c_str(), !in_project);
        }
        if (fd < 0) {
            int cause = errno;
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
    return failure.is(std::errc::too_many_symbolic_link_levels) && failure.message.ends_with(link_refusal_words);
}

std::optional<fs::path> link_inside_project(const fs::path& folder) {
    std::optional<Stop> stop;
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
        if (*at == "..") return false;
        if (!at->empty()) below = true;
    }
    return below;
}

}  // namespace scoreharbour
