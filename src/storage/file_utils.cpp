#include "storage/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "storage/project_links.h"
#include "storage/unicode_text.h"

namespace scoreharbour {

namespace {

constexpr int rename_attempts = 5;
constexpr auto rename_pause = std::chrono::milliseconds(100);

// What a write does with an entry already at its target.
enum class ExistingFile { Replace, Keep };

class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes now, so the caller learns of a late write failure.
    int close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int open_retrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int openat_retrying(int folder, const char* name, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::openat(folder, name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// 0, or the errno of the first failure.
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int sync_file(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// A new, renamed or removed entry survives a power cut only once its folder
// is on disk too.
int sync_folder(const FolderHandle& folder) { return sync_file(folder.get()); }

// The folder an entry's name is looked up in; "." for a bare name.
std::filesystem::path folder_of(const std::filesystem::path& path) {
    auto parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// A rename that fails with EEXIST when the new name is taken. File systems
// without RENAME_NOREPLACE get link-then-unlink, which is just as exclusive.
int rename_no_replace_at(int from_folder, const char* from, int to_folder, const char* to) {
    if (::renameat2(from_folder, from, to_folder, to, RENAME_NOREPLACE) == 0) return 0;
    int error = errno;
    if (error != EINVAL && error != ENOSYS) return error;
    if (::linkat(from_folder, from, to_folder, to, 0) != 0) return errno;
    ::unlinkat(from_folder, from, 0);
    return 0;
}

// One write at a time per target, keyed by the folder's identity and the
// name so that two spellings of one folder share their turn.
struct TargetKey {
    dev_t device;
    ino_t inode;
    std::string name;
    auto operator<=>(const TargetKey&) const = default;
};

class TargetTurns {
public:
    void take(const TargetKey& key) {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [&] { return !busy_.contains(key); });
        busy_.insert(key);
    }
    void give_back(const TargetKey& key) {
        {
            std::lock_guard lock(mutex_);
            busy_.erase(key);
        }
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::set<TargetKey> busy_;
};

TargetTurns& target_turns() {
    static TargetTurns turns;
    return turns;
}

class TargetTurn {
public:
    explicit TargetTurn(TargetKey key) : key_(std::move(key)) { target_turns().take(key_); }
    ~TargetTurn() { target_turns().give_back(key_); }
    TargetTurn(const TargetTurn&) = delete;
    TargetTurn& operator=(const TargetTurn&) = delete;

private:
    TargetKey key_;
};

// The system reads a path only up to a NUL, so it would act on another entry.
bool holds_nul(const std::filesystem::path& path) { return path.native().find('\0') != std::string::npos; }
Failure nul_failure() {
    return fail(std::string(path_holds_nul_cause), std::make_error_code(std::errc::invalid_argument));
}

// Opens a regular file for reading. Folders, pipes and devices are refused
// before they are opened; the open is non-blocking, so a pipe swapped in
// after the check cannot hold the reader either.
Status open_regular_file(const std::filesystem::path& path, FileHandle& file) {
    auto not_regular = [](const struct stat& status) {
        if (S_ISDIR(status.st_mode)) return system_failure(EISDIR);
        return fail(std::string(not_regular_file_cause));
    };
    if (holds_nul(path)) return nul_failure();
    const ReadingPlace place = place_for_reading(path);
    struct stat status {};
    if (::fstatat(place.folder, place.name.c_str(), &status, 0) != 0) return system_failure(errno);
    if (!S_ISREG(status.st_mode)) return not_regular(status);
    int fd = openat_retrying(place.folder, place.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return system_failure(errno);
    file.reset(fd);
    if (::fstat(file.get(), &status) != 0) return system_failure(errno);
    if (!S_ISREG(status.st_mode)) return not_regular(status);
    return done();
}

// The temporary file of an atomic write, beside its target: removed when it
// goes out of scope unless it was kept (moved into place).
class TemporaryFile {
public:
    TemporaryFile(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
    ~TemporaryFile() {
        if (!kept_) ::unlinkat(folder_, name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // A stale temporary file, or a link planted under its name, goes first:
    // the new file is created afresh and never written through a link.
    // 0, or the errno of the failure.
    int create() {
        ::unlinkat(folder_, name_.c_str(), 0);
        file_.reset(openat_retrying(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        return file_.valid() ? 0 : errno;
    }
    // Writes, flushes and closes the file.
    int fill(std::string_view bytes) {
        if (int error = write_all(file_.get(), bytes)) return error;
        if (int error = sync_file(file_.get())) return error;
        return file_.close();
    }
    // Moves the file to `name` in its folder; once moved it is kept.
    int move_to(const std::string& name, ExistingFile existing) {
        int error = existing == ExistingFile::Replace
                        ? (::renameat(folder_, name_.c_str(), folder_, name.c_str()) == 0 ? 0 : errno)
                        : rename_no_replace_at(folder_, name_.c_str(), folder_, name.c_str());
        if (error == 0) kept_ = true;
        return error;
    }

private:
    int folder_;
    std::string name_;
    FileHandle file_;
    bool kept_ = false;
};

Result<Placement> write_target(const std::filesystem::path& target, std::string_view bytes, ExistingFile existing,
                               MissingFolders folders = MissingFolders::Make) {
    const std::string shown = path_text(target);
    auto invalid = [&] { return fail("Invalid path " + shown); };
    if (!is_valid_utf8(target.native()) || holds_nul(target)) return invalid();
    auto parent = target.parent_path();
    auto name = target.filename().native();
    if (parent.empty() || name.empty() || name == "." || name == "..") return invalid();
    auto reached = open_folder_for_change(parent, folders);
    if (!reached) {
        if (is_link_refusal(reached.failure()) || folders == MissingFolders::Refuse)
            return reached.failure().after("Could not save " + shown + ": ");
        return reached.failure().after("Could not create " + path_text(parent) + ": ");
    }

    // Failures name the file the user knows, never the hidden temporary one.
    const std::string temporary_name = "." + name + ".tmp";
    auto write_failure = [&](int error) { return system_failure(error).after("Could not write " + shown + ": "); };

    const FolderHandle& folder = reached->folder;
    struct stat folder_status {};
    if (::fstat(folder.get(), &folder_status) != 0) return write_failure(errno);
    TargetTurn turn(TargetKey{folder_status.st_dev, folder_status.st_ino, name});

    TemporaryFile temporary(folder.get(), temporary_name);
    if (int error = temporary.create()) return write_failure(error);
    if (int error = temporary.fill(bytes)) return write_failure(error);

    int error = 0;
    for (int attempt = 1; attempt <= rename_attempts; ++attempt) {
        error = temporary.move_to(name, existing);
        if (error == 0) break;
        if (error == EEXIST && existing == ExistingFile::Keep) return Placement::NameTaken;
        if (attempt < rename_attempts) std::this_thread::sleep_for(rename_pause);
    }
    if (error != 0) return system_failure(error).after("Could not save " + shown + ": ");
    // The rename itself is durable only once the folder is on disk.
    if (int synced = sync_file(folder.get())) return system_failure(synced).after("Could not save " + shown + ": ");
    return Placement::Written;
}

// The size of an open regular file, nothing for anything else.
std::optional<off_t> regular_size(const FileHandle& file) {
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return status.st_size;
}

// Fills `buffer` as far as the file allows; -1 on a read failure.
ssize_t read_full(const FileHandle& file, char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        ssize_t count = ::read(file.get(), buffer + filled, size - filled);
        if (count < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    return static_cast<ssize_t>(filled);
}

}  // namespace

std::string path_text(const std::filesystem::path& path) { return utf8_lossy(path.native()); }

std::string system_cause(int errno_value) { return std::generic_category().message(errno_value); }

std::string system_cause(std::error_code error) {
    if (error.category() == std::system_category() || error.category() == std::generic_category())
        return system_cause(error.value());
    return error.message();
}

Failure system_failure(int errno_value) {
    return fail(system_cause(errno_value), std::error_code(errno_value, std::generic_category()));
}

Failure system_failure(std::error_code error) { return fail(system_cause(error), error); }

Result<bool> create_folders_durably(const std::filesystem::path& folder) {
    if (holds_nul(folder)) return system_failure(EINVAL);
    if (folder.empty()) return false;
    auto reached = open_folder_for_change(folder, MissingFolders::Make);
    if (!reached) return reached.failure();
    return reached->made;
}

Status write_atomically(const std::filesystem::path& target, std::string_view bytes, MissingFolders folders) {
    auto written = write_target(target, bytes, ExistingFile::Replace, folders);
    if (!written) return written.failure();
    return done();
}

Result<Placement> write_atomically_if_free(const std::filesystem::path& target, std::string_view bytes) {
    if (is_valid_utf8(target.native()) && entry_exists(target)) return Placement::NameTaken;
    return write_target(target, bytes, ExistingFile::Keep);
}

Result<std::string> read_regular_file(const std::filesystem::path& path) {
    FileHandle file;
    if (auto opened = open_regular_file(path, file); !opened) return opened.failure();
    std::string bytes;
    struct stat status {};
    if (::fstat(file.get(), &status) == 0 && status.st_size > 0) bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return system_failure(errno);
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

Result<std::optional<std::string>> read_text_if_present(const std::filesystem::path& path) {
    auto refuse = [&](std::string_view cause) {
        return fail("Could not read " + path_text(path) + ": " + std::string(cause));
    };
    if (!is_valid_utf8(path.native())) return refuse(path_not_utf8_cause);
    auto content = read_regular_file(path);
    if (content.failed_with(std::errc::no_such_file_or_directory)) return std::optional<std::string>{};
    if (!content) return content.failure().after("Could not read " + path_text(path) + ": ");
    if (!is_valid_utf8(*content)) return refuse(text_not_utf8_cause);
    return std::optional<std::string>{std::move(content).value()};
}

bool entry_exists(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

Status rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (holds_nul(from) || holds_nul(to)) return nul_failure();
    auto from_folder = open_folder_for_change(folder_of(from));
    if (!from_folder) return from_folder.failure();
    auto to_folder = open_folder_for_change(folder_of(to));
    if (!to_folder) return to_folder.failure();
    if (int error = rename_no_replace_at(from_folder->folder.get(), from.filename().c_str(), to_folder->folder.get(),
                                         to.filename().c_str()))
        return system_failure(error);
    // The new name first: until the old one is flushed too, a power cut may
    // leave both, never neither.
    if (int error = sync_folder(to_folder->folder)) return system_failure(error);
    if (from.parent_path() != to.parent_path())
        if (int error = sync_folder(from_folder->folder)) return system_failure(error);
    return done();
}

Status copy_to_new_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (holds_nul(to)) return nul_failure();
    auto reached = open_folder_for_change(folder_of(to));
    if (!reached) return reached.failure();
    const FolderHandle& folder = reached->folder;
    const std::string name = to.filename().native();
    FileHandle source;
    if (auto opened = open_regular_file(from, source); !opened) return opened;
    FileHandle copy(openat_retrying(folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!copy.valid()) return system_failure(errno);
    // A part copy (a full disk, a read that failed) would pass for the file
    // itself: the file this call made goes again, and nothing else.
    auto abandon = [&](int error) {
        copy.reset(-1);
        ::unlinkat(folder.get(), name.c_str(), 0);
        return system_failure(error);
    };
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(source.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        if (count == 0) break;
        if (int error = write_all(copy.get(), std::string_view(buffer, static_cast<std::size_t>(count))))
            return abandon(error);
    }
    if (int error = sync_file(copy.get())) return abandon(error);
    if (int error = copy.close()) return abandon(error);
    if (int error = sync_folder(folder)) return system_failure(error);
    return done();
}

Status write_new_file(const std::filesystem::path& path, std::string_view bytes) {
    if (holds_nul(path)) return nul_failure();
    auto reached = open_folder_for_change(folder_of(path));
    if (!reached) return reached.failure();
    const FolderHandle& folder = reached->folder;
    const std::string name = path.filename().native();
    FileHandle file(
        openat_retrying(folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666));
    if (!file.valid()) return system_failure(errno);
    // A part file would pass for the whole one: the file this call made goes again.
    auto abandon = [&](int error) {
        file.reset(-1);
        ::unlinkat(folder.get(), name.c_str(), 0);
        return system_failure(error);
    };
    if (int error = write_all(file.get(), bytes)) return abandon(error);
    if (int error = sync_file(file.get())) return abandon(error);
    if (int error = file.close()) return abandon(error);
    if (int error = sync_folder(folder)) return system_failure(error);
    return done();
}

bool is_link(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

bool is_real_folder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

Status move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    auto renamed = rename_without_replacing(from, to);
    if (renamed || !renamed.failure().is(std::errc::cross_device_link)) return renamed;
    if (auto copied = copy_to_new_file(from, to); !copied) return copied;
    return remove_entry(from);
}

Status remove_entry(const std::filesystem::path& given) {
    if (holds_nul(given)) return nul_failure();
    const auto path = given.has_filename() || !given.has_relative_path() ? given : given.parent_path();
    auto reached = open_folder_for_change(folder_of(path));
    if (!reached) {
        if (reached.failed_with(std::errc::no_such_file_or_directory)) return done();
        return reached.failure();
    }
    const std::string file_name = path.filename().native();
    const char* name = file_name.c_str();
    if (::unlinkat(reached->folder.get(), name, 0) == 0) return done();
    int error = errno;
    if (error == EISDIR && ::unlinkat(reached->folder.get(), name, AT_REMOVEDIR) == 0) return done();
    if (error == EISDIR) error = errno;
    if (error == ENOENT) return done();
    return system_failure(error);
}

bool same_file_contents(const std::filesystem::path& a, const std::filesystem::path& b) {
    FileHandle first(open_retrying(a.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    FileHandle second(open_retrying(b.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    auto size = regular_size(first);
    if (!size || size != regular_size(second)) return false;
    constexpr std::size_t block = 64 * 1024;
    std::vector<char> left(block), right(block);
    for (;;) {
        ssize_t got = read_full(first, left.data(), block);
        ssize_t other = read_full(second, right.data(), block);
        if (got < 0 || other < 0 || got != other) return false;
        if (got == 0) return true;
        if (std::memcmp(left.data(), right.data(), static_cast<std::size_t>(got)) != 0) return false;
    }
}

}  // namespace scoreharbour
