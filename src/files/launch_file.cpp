/*
 * Finds the document to open among the command-line arguments and lets the page collect it once.
 * Arguments are narrowed by extension, made absolute, then tested on disk: the first existing file
 * wins, and otherwise the first candidate is returned so that the page can report it. The
 * take_launch_file command later empties the holder, so a second call answers null.
 */
#include "files/launch_file.h"

#include <system_error>

#include "lib/command_table.h"
#include "storage/unicode_text.h"

namespace scoreharbour {

namespace {

std::string ascii_lower(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// A folder called "old.json" does not count, and a path that cannot be examined is treated as not
// existing instead of throwing.
bool names_existing_file(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);  // follows links
}

}  // namespace

std::string launch_extension(std::string_view argument) {
    // Trailing separators are dropped first, so "work/notes.json/" gives the component
    // "notes.json" and the extension "json". A leading dot alone starts no extension: ".json"
    // gives "".
    auto end = argument.size();
    while (end > 0 && is_separator(argument[end - 1])) --end;
    auto start = end;
    while (start > 0 && !is_separator(argument[start - 1])) --start;
    auto component = argument.substr(start, end - start);
    if (component == "..") return {};
    auto dot = component.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return std::string(component.substr(dot + 1));
}

std::string absolute_launch_path(const std::string& path, const std::filesystem::path& working_folder) {
    std::filesystem::path candidate(path);
    if (candidate.is_absolute()) return path;
    return (working_folder / candidate).string();
}

std::optional<std::string> find_launch_file(const std::vector<std::string>& arguments,
                                            const std::filesystem::path& working_folder) {
    std::optional<std::string> unreadable;
    // Index 0 is the program itself. Given "gone.json" and then an existing "here.json", the
    // second is returned; `unreadable` holds the first and is used only if the loop finds no file.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        auto extension = ascii_lower(launch_extension(argument));
        if (extension != "json" && extension != "scoreharbour") continue;
        // A name that is no text cannot reach the page as itself: it is
        // handed over as read, to be reported, never opened.
        if (!is_valid_utf8(argument)) {
            if (!unreadable) unreadable = absolute_launch_path(utf8_lossy(argument), working_folder);
            continue;
        }
        auto absolute = absolute_launch_path(argument, working_folder);
        if (names_existing_file(absolute)) return absolute;
        if (!unreadable) unreadable = std::move(absolute);
    }
    // Handed over all the same, so that the page tells the user it could not be opened.
    return unreadable;
}

void add_launch_file_commands(CommandTable& table) {
    table.push_back({"take_launch_file", declare::Sync, declare::JsonBody, {},
                     [](HostContext& context, const Arguments&) {
                         auto path = context.launch_file.take();
                         if (!path) return answer_null();
                         return answer(*path);
                     }});
}

}  // namespace scoreharbour
