/*
 * Sets up and checks project folders, reads JSON files within a size limit, files dated copies
 * under the history folder and lists visible entries. Setting up makes the typed folders first and
 * places the marker last. The session reader builds on read_json_file, which checks size and
 * encoding before it parses. Keeping a copy turns the time into a name, asks for a free variant
 * and tries again when that one is taken meanwhile. The functions share constants but no mutable
 * state, and the failures they expect come back as values: a Status or Result with a reason, or an
 * empty list, 0 or nothing.
 */
#include "project/project_basics.h"

#include <sys/stat.h>

#include <cerrno>

#include <nlohmann/json.hpp>

#include "storage/clock.h"
#include "storage/file_utils.h"
#include "storage/json_text.h"
#include "storage/unicode_text.h"

namespace scoreharbour {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
// The size is spelled out here, so this text has to change together with max_inspected_file_size.
constexpr std::string_view larger_than_limit_cause = "it is larger than 20 MiB";

// A calendar date with month 1 to 12 and day 1 to 31, so its fields can be printed without
// adjustment.
struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Days since 1970-01-01 to the proleptic Gregorian calendar.
CivilDate civil_from_days(std::int64_t days) {
    // Counts from 1 March of year 0 instead, which puts the leap day at the very end of a counted
    // year. Day 0 (1970-01-01) becomes 719468.
    days += 719468;
    // Integer division rounds toward zero, so a negative count is first lowered by 146096 to round
    // down: -1 gives era -1, not 0. An era is 400 years, or 146097 days; 719468 lies in era 4, at
    // day 135080.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146097);
    // The three corrections remove the leap days before dividing by 365, keeping the result within
    // 0 to 399. Day 135080 gives (135080 - 92 + 3 - 0) / 365 = 369.
    const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Months run from 0 for March to 11 for February, and any five in a row from March or August
    // span 153 days. Day of year 306 gives 1532 / 153 = 10, January, and the next line gives day
    // 306 - 306 + 1 = 1.
    const unsigned shifted_month = (5 * day_of_year + 2) / 153;
    const unsigned day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    const unsigned month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    // January and February close the counted year but belong to the next calendar year, hence the
    // extra 1: 369 + 1600 + 1 = 1970.
    const std::int64_t year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// Keeps just the last two digits, so callers pass values below 100; 7 becomes "07".
std::string two_digits(unsigned value) {
    return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string four_digits(std::int64_t value) {
    auto text = std::to_string(value);
    return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

enum class EntryKind { Folder, File };

// A folder that cannot be opened gives an empty list, and an error midway ends the walk with the
// entries gathered so far. Neither is reported to the caller.
std::vector<std::filesystem::path> list_entries(const std::filesystem::path& folder, EntryKind kind) {
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    std::filesystem::directory_iterator iterator(folder, error);
    if (error) return entries;
    for (; iterator != std::filesystem::directory_iterator(); iterator.increment(error)) {
        if (error) break;
        const auto& path = iterator->path();
        if (!is_listed_entry_name(path.filename().native())) continue;
        // The entry's own type where the listing gave it; links are followed.
        std::error_code kind_error;
        bool wanted = kind == EntryKind::Folder ? iterator->is_directory(kind_error)
                                                : iterator->is_regular_file(kind_error);
        if (wanted && !kind_error) entries.push_back(path);
    }
    return entries;
}

}  // namespace

// The view returned points into the constant table's literals, so it stays valid for the whole
// run.
std::optional<std::string_view> project_folder_for_kind(std::string_view id) {
    for (const auto& kind : project_folder_kinds)
        if (kind.id == id) return kind.folder_name;
    return std::nullopt;
}

Status require_project_folder(const std::filesystem::path& folder) {
    // The system would read the path only up to a NUL and act on another folder.
    if (holds_control_character(folder.native())) return fail(control_character_message(folder.native()));
    if (is_project_folder(folder)) return done();
    return fail(not_a_project_folder_message(folder));
}

Result<Json> read_json_file(const std::filesystem::path& path) {
    auto unreadable = [](std::string_view cause) { return fail("could not be read (" + std::string(cause) + ")"); };
    // The size first: a file far larger than any the app writes would take
    // long to read and parse, and its details would travel to the page.
    std::error_code sized;
    // Exactly 20 MiB still passes. When the size cannot be had, the check is passed over and
    // read_regular_file supplies the cause.
    if (auto size = std::filesystem::file_size(path, sized); !sized && size > max_inspected_file_size)
        return unreadable(larger_than_limit_cause);
    auto content = read_regular_file(path);
    if (!content) return unreadable(content.error());
    // Checked again on the bytes in hand, since the file may have grown after the first look or
    // its size may not have been available.
    if (content->size() > max_inspected_file_size) return unreadable(larger_than_limit_cause);
    if (!is_valid_utf8(*content)) return unreadable(text_not_utf8_cause);
    auto value = parse_json_text(skip_byte_order_marks(*content));
    if (!value) return fail("is not valid JSON (" + value.error() + ")");
    return value;
}

// Returns a view into the caller's text, so that text must outlive the result.
std::string_view skip_byte_order_marks(std::string_view text) {
    while (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
    return text;
}

std::optional<Json> read_session_snapshot(const std::filesystem::path& path) {
    // stat follows links, so a link to a regular file is accepted. Every failure here becomes
    // "nothing" and its reason is dropped.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    if (static_cast<std::uintmax_t>(status.st_size) > max_inspected_file_size) return std::nullopt;
    auto value = read_json_file(path);
    if (!value) return std::nullopt;
    // The check has proved the member present, so this lookup adds nothing to the value. A session
    // that is JSON null comes back as a null value, not as "nothing".
    if (is_session_document(*value)) return (*value)["session"];
    return std::move(value).value();
}

Json new_project_marker(std::string_view name, std::uint64_t created_milliseconds) {
    Json folders = Json::object();
    for (const auto& kind : project_folder_kinds) folders[std::string(kind.id)] = kind.folder_name;
    // The JSON library turns this list into an object because each element is a pair that starts
    // with a string.
    return Json{{"app", "ScoreHarbour"},
                {"created", created_milliseconds},
                {"folders", std::move(folders)},
                {"name", name},
                {"version", 1}};
}

// The marker comes after all typed folders, so a failure on any of them returns before a marker is
// written.
Status make_project_structure(const std::filesystem::path& folder, std::string_view name) {
    for (const auto& kind : project_folder_kinds) {
        auto typed = folder / kind.folder_name;
        if (auto made = create_folders_durably(typed); !made)
            return made.failure().after("Could not create " + path_text(typed) + ": ");
    }
    auto marker = folder / project_marker_name;
    // A marker may already hold categories, which a new one lacks; leaving it alone keeps them.
    if (entry_exists(marker)) return done();
    // Never over a marker that appeared meanwhile.
    auto placed = write_atomically_if_free(marker, compose_json(new_project_marker(name, milliseconds_since_epoch())));
    if (!placed) return placed.failure();
    return done();
}

// Splits the time into whole days and the seconds within the day: 90061 is day 1 and 3661 seconds,
// giving "1970-01-02 010101".
std::string history_time_stamp(std::uint64_t seconds_since_epoch) {
    const auto days = static_cast<std::int64_t>(seconds_since_epoch / 86400);
    const auto in_day = static_cast<unsigned>(seconds_since_epoch % 86400);
    const auto date = civil_from_days(days);
    return four_digits(date.year) + "-" + two_digits(date.month) + "-" + two_digits(date.day) + " " +
           two_digits(in_day / 3600) + two_digits(in_day / 60 % 60) + two_digits(in_day % 60);
}

Result<std::filesystem::path> keep_in_history(const std::filesystem::path& path,
                                              const std::optional<std::filesystem::path>& keeping_folder,
                                              TransferMode mode) {
    return keep_in_history_at(path, keeping_folder, mode, seconds_since_epoch());
}

Result<std::filesystem::path> keep_in_history_at(const std::filesystem::path& path,
                                                 const std::optional<std::filesystem::path>& keeping_folder,
                                                 TransferMode mode, std::uint64_t seconds_since_epoch) {
    auto folder = keeping_folder ? *keeping_folder : path.parent_path();
    // A bare file name has no parent path; without this stop the history folder would land in the
    // current directory.
    if (folder.empty()) return fail("No folder");
    auto history = folder / history_folder_name;
    if (auto made = create_folders_durably(history); !made)
        return made.failure().after("Could not create " + path_text(history) + ": ");

    auto parts = split_file_name(path);
    auto wanted = history / (parts.stem + " " + history_time_stamp(seconds_since_epoch) + parts.extension);
    const std::string could_not_keep = "Could not keep " + path_text(path) + " in " + path_text(history) + ": ";
    Failure last;
    // A name found free can be taken before the file is placed, so "file exists" leads to another
    // round with a fresh name. Other failures end the loop, and the last one is what the caller
    // gets.
    for (int attempt = 0; attempt < placement_attempts; ++attempt) {
        auto free_name = unique_file_name(wanted);
        if (!free_name) {
            last = fail(std::string(no_free_name_cause));
            break;
        }
        const auto& target = *free_name;
        Status kept = done();
        if (mode == TransferMode::Move) {
            kept = rename_without_replacing(path, target);
            // Another file system (or anything else a rename cannot do):
            // copy, and let go of the original only once the copy is safe.
            if (!kept && !kept.failure().is(std::errc::file_exists)) {
                kept = copy_to_new_file(path, target);
                if (kept) {
                    // Returns at once, as another round would only add a second copy; the copy
                    // already made stays in history beside the original.
                    if (auto removed = remove_entry(path); !removed) return removed.failure().after(could_not_keep);
                }
            }
        } else {
            kept = copy_to_new_file(path, target);
        }
        if (kept) return target;
        last = kept.failure();
        if (!last.is(std::errc::file_exists)) break;
    }
    return last.after(could_not_keep);
}

bool is_listed_entry_name(std::string_view name) {
    // The test for an empty name must come first, because front() needs at least one character.
    return !name.empty() && name.front() != '.' && name.front() != '~' && is_valid_utf8(name);
}

std::vector<std::filesystem::path> list_subfolders(const std::filesystem::path& folder) {
    return list_entries(folder, EntryKind::Folder);
}

std::vector<std::filesystem::path> list_files(const std::filesystem::path& folder) {
    return list_entries(folder, EntryKind::File);
}

std::uint64_t modified_milliseconds(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return 0;
    return modified_milliseconds(status.st_mtim);
}

std::uint64_t modified_milliseconds(const timespec& modified) {
    // Tested before the cast, which would turn a negative time into a huge number. Below,
    // nanoseconds are cut off, not rounded: 1 s and 999999999 ns give 1999.
    if (modified.tv_sec < 0) return 0;
    return static_cast<std::uint64_t>(modified.tv_sec) * 1000u + static_cast<std::uint64_t>(modified.tv_nsec) / 1000000u;
}

// Walks back from the end of the path, shortening it at each "." part, so it ends at a name or at
// nothing. "/a/Math/./" loses its slash, then its ".", and gives "Math"; "/." shrinks to an empty
// rest and gives "Project".
std::string project_name_of(const std::filesystem::path& folder) {
    std::string_view rest = folder.native();
    for (;;) {
        while (rest.size() > 1 && rest.back() == '/') rest.remove_suffix(1);
        auto slash = rest.rfind('/');
        std::string_view last = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
        if (last == "." && slash != std::string_view::npos) {
            rest = rest.substr(0, slash);
            continue;
        }
        if (last.empty() || last == "." || last == ".." || !is_valid_utf8(last)) return "Project";
        return std::string(last);
    }
}

}  // namespace scoreharbour
