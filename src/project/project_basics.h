#pragma once

// The rules every project, assignment, import, tidy and starter command
// shares: the marker file and the typed folders, the project check, reading
// JSON and the session a file holds, keeping older copies in ".history",
// free names and which folder entries count as visible.

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/command.h"
#include "lib/result.h"
#include "storage/file_names.h"  // unique_file_name, shared with the data folder
#include "storage/project_links.h"  // the marker and the project check, known to the file routines

namespace scoreharbour {

inline constexpr std::string_view history_folder_name = ".history";

// Files above this size are never parsed to learn what they hold.
inline constexpr std::uintmax_t max_inspected_file_size = 20u * 1024u * 1024u;

// The typed folders of a project, always in this order.
struct ProjectFolderKind {
    std::string_view id;
    std::string_view folder_name;
};
inline constexpr std::array<ProjectFolderKind, 5> project_folder_kinds = {{
    {"assignments", "Assignments"},
    {"rubrics", "Rubrics"},
    {"classLists", "Class Lists"},
    {"gradebooks", "Gradebooks"},
    {"exports", "Exports"},
}};

// The folder name of a kind id, compared exactly.
std::optional<std::string_view> project_folder_for_kind(std::string_view id);

// Succeeds exactly when `folder` is a project (`is_project_folder`: the
// marker's content is not read), else `not_a_project_folder_message`.
// A path holding a control character is refused with its own sentence.
Status require_project_folder(const std::filesystem::path& folder);

// A JSON value from a regular UTF-8 file of at most 20 MiB, leading
// byte-order marks skipped.
// The failure is a reason that names no file: "could not be read ({})" or
// "is not valid JSON ({})"; callers put the file's name in front.
Result<Json> read_json_file(const std::filesystem::path& path);

// The text without its leading byte-order marks, however many there are.
std::string_view skip_byte_order_marks(std::string_view text);

// A session document keeps its session under `session`, beside a `format`.
// For a parsed value and for a peek at one alike.
template <class Value>
bool is_session_document(const Value& value) {
    return value.is_object() && value.contains("session") && value.contains("format");
}

// The session a file holds: the `session` of a session document (a value
// with both `session` and `format`), else the whole JSON. Nothing for a file
// above 20 MiB, one that is not a regular file, or one that cannot be read.
std::optional<Json> read_session_snapshot(const std::filesystem::path& path);

// A new marker: app, created, folders, name and version.
Json new_project_marker(std::string_view name, std::uint64_t created_milliseconds);

// Creates the typed folders and, when no entry of its name exists, the
// marker; an existing marker is never rewritten. "Could not create {}: {}"
// and the messages of `write_atomically`.
Status make_project_structure(const std::filesystem::path& folder, std::string_view name);

// The name a project folder goes by: its last path part, a "." part standing
// for the folder before it; "Project" when there is none ("/", a path
// ending in "..") or it is not valid UTF-8.
std::string project_name_of(const std::filesystem::path& folder);

// Whether a file is copied or moved (into history, into a project).
enum class TransferMode { Copy, Move };

// "YYYY-MM-DD HHMMSS" in UTC.
std::string history_time_stamp(std::uint64_t seconds_since_epoch);

// Keeps `path` in the ".history" folder of `keeping_folder` (else the one
// beside the file) as "<stem> <time stamp><extension>", made unique; a name
// taken is never replaced. Moving falls back to copy and delete. Answers
// the kept copy's path; messages "No folder", "Could not create {}: {}",
// "Could not keep {} in {}: {}".
Result<std::filesystem::path> keep_in_history(const std::filesystem::path& path,
                                              const std::optional<std::filesystem::path>& keeping_folder,
                                              TransferMode mode);
// The same at a given time, for callers (and tests) that fix the clock.
Result<std::filesystem::path> keep_in_history_at(const std::filesystem::path& path,
                                                 const std::optional<std::filesystem::path>& keeping_folder,
                                                 TransferMode mode, std::uint64_t seconds_since_epoch);

// Entries that listings show: names that are UTF-8 and do not begin with
// "." or "~".
bool is_listed_entry_name(std::string_view name);

// The visible sub-folders (links followed), respectively the visible files,
// of `folder` in the order the system lists them; empty when it cannot be
// listed.
std::vector<std::filesystem::path> list_subfolders(const std::filesystem::path& folder);
std::vector<std::filesystem::path> list_files(const std::filesystem::path& folder);

// The last modification in milliseconds since the Unix epoch; 0 when it
// cannot be read or lies before 1970.
std::uint64_t modified_milliseconds(const std::filesystem::path& path);
// The same from a modification time already read (`st_mtim`).
std::uint64_t modified_milliseconds(const timespec& modified);

}  // namespace scoreharbour
