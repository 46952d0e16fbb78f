#pragma once

// The host's file routines that every storage, document and project command
// leans on. Plain blocking functions. None of them changes anything through a
// link inside a project (storage/project_links.h): each reaches its folder
// there and acts relative to it. In a project the running command checked,
// its changes and the files it reads whole (`read_regular_file`, the source
// of `copy_to_new_file`) are in the folder it checked. A failure carries the
// system's error when there is one; where a routine below names no sentence
// of its own, the failure's words are the cause alone ("File exists", "not a
// regular file") and callers put what failed in front.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "lib/result.h"
#include "storage/project_links.h"  // MissingFolders, and the rule every change here keeps

namespace scoreharbour {

// A path as it appears in messages and answers: its text, with any byte that
// is not UTF-8 shown as U+FFFD.
std::string path_text(const std::filesystem::path& path);

// The system's own words for a failure, the same everywhere.
std::string system_cause(int errno_value);
std::string system_cause(std::error_code error);

// A failure of the system: its words, and the error itself.
Failure system_failure(int errno_value);
Failure system_failure(std::error_code error);

// Causes that are ours rather than the system's.
inline constexpr std::string_view text_not_utf8_cause = "the text is not valid UTF-8";
inline constexpr std::string_view path_not_utf8_cause = "the path is not valid UTF-8";
inline constexpr std::string_view not_regular_file_cause = "not a regular file";
// Every routine here refuses such a path rather than act on the part before the NUL.
inline constexpr std::string_view path_holds_nul_cause = "the path holds a NUL character";

// As `std::filesystem::create_directories`, but each folder made is flushed
// into its parent, so a file written into it cannot vanish with the folder
// on a power cut. True when the folder itself was made.
Result<bool> create_folders_durably(const std::filesystem::path& folder);

// Replaces `target` whole with `bytes`: a reader sees the old file or the new
// one, never a mix, and after a crash or power cut one of them is on disk.
// Writes of one target from several threads take turns. Messages: "Invalid
// path {}", "Could not create {}: {}", "Could not write {}: {}" (the
// temporary file), "Could not save {}: {}" (also for a missing folder that
// is not to be made).
Status write_atomically(const std::filesystem::path& target, std::string_view bytes,
                        MissingFolders folders = MissingFolders::Make);

enum class Placement { Written, NameTaken };

// As `write_atomically`, but never replaces anything at `target`: when an
// entry of that name exists, or appears while writing, nothing is written.
Result<Placement> write_atomically_if_free(const std::filesystem::path& target, std::string_view bytes);

// The whole content of a regular file. Folders, pipes and devices are never
// read (a pipe would block its reader for ever). A missing file fails with
// `std::errc::no_such_file_or_directory`.
Result<std::string> read_regular_file(const std::filesystem::path& path);

// The file's whole UTF-8 text; absent when there is no file; otherwise
// "Could not read {}: {}".
Result<std::optional<std::string>> read_text_if_present(const std::filesystem::path& path);

// Whether any entry, a dangling link included, has this name. Links are
// not followed.
bool entry_exists(const std::filesystem::path& path);

// Renames without ever replacing what is at `to`: `std::errc::file_exists`
// when the name is taken. Both folders are flushed afterwards.
Status rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies the bytes of a regular file into a new file at `to` (never over an
// existing entry: `file_exists`) and flushes the copy and its folder to disk.
// A copy that fails part way is removed again.
Status copy_to_new_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes `bytes` into a new file at `path` (never over an existing entry:
// `file_exists`), for files whose free name the caller has already settled
// (feedback files): no temporary file, no folder is made. The file and its
// folder are flushed to disk; a write that fails part way removes the file.
Status write_new_file(const std::filesystem::path& path, std::string_view bytes);

// The entry itself is a symbolic link (to anything, or dangling).
bool is_link(const std::filesystem::path& path);

// A folder itself, not a link to one.
bool is_real_folder(const std::filesystem::path& path);

// A move that never replaces what is at `to` (`file_exists` when the name is
// taken): a no-replace rename, or across file systems a copy into a new file
// and then the deletion of `from`; when only the deletion fails, the copy
// stays at `to`.
Status move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// As `std::filesystem::remove`: a file, a link itself or an empty folder;
// nothing at `path` is no failure.
Status remove_entry(const std::filesystem::path& path);

// True only when both are regular files that can be read and hold the same
// bytes: sizes first, then the contents a block at a time.
bool same_file_contents(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace scoreharbour
