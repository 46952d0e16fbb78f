#pragma once

// The document named on the command line, handed to the page once.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace scoreharbour {

// The host context holds the launch file, so the table is only named here.
struct CommandSpec;
using CommandTable = std::vector<CommandSpec>;

// The first argument after the program whose last path component has the
// extension "json" or "scoreharbour" (ASCII case ignored) and which names an
// existing file; without one, the first such argument all the same, so that
// the page reports it. Relative paths are tested against `working_folder`.
// Every argument keeps its place, whether or not it is valid UTF-8; one that
// is not is never opened, only handed over as read.
std::optional<std::string> find_launch_file(const std::vector<std::string>& arguments,
                                            const std::filesystem::path& working_folder);

// The extension of the last path component ("" when it has none); both "/"
// and "\" separate components.
std::string launch_extension(std::string_view argument);

// Relative paths are made absolute once, against the working folder of the
// start that named them, so the document later saved is the one named.
std::string absolute_launch_path(const std::string& path, const std::filesystem::path& working_folder);

class LaunchFile {
public:
    explicit LaunchFile(std::optional<std::string> path) : path_(std::move(path)) {}

    std::optional<std::string> take() {
        std::lock_guard lock(mutex_);
        auto value = std::move(path_);
        path_.reset();
        return value;
    }

private:
    std::mutex mutex_;
    std::optional<std::string> path_;
};

// take_launch_file: the launch document's path on the first call, null afterwards.
void add_launch_file_commands(CommandTable& table);

}  // namespace scoreharbour
