#pragma once

// Builds project trees for tests: folders, files with chosen modification
// times, links, and the commands run over them as the page would call them.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fake_platform.h"
#include "lib/dispatcher.h"
#include "test_folder.h"

namespace scoreharbour::testing {

class ProjectTree {
public:
    explicit ProjectTree(std::filesystem::path root) : root_(std::move(root)) {
        std::filesystem::create_directories(root_);
    }

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(const std::string& relative) const { return root_ / relative; }

    // The marker and the five typed folders.
    ProjectTree& make_project(const std::string& categories_json = "") {
        for (const char* name : {"Assignments", "Rubrics", "Class Lists", "Gradebooks", "Exports"})
            folder(name);
        std::string marker = R"({"app":"ScoreHarbour","version":1,"name":"Course")";
        if (!categories_json.empty()) marker += ",\"categories\":" + categories_json;
        file("scoreharbour-project.json", marker + "}");
        return *this;
    }

    std::filesystem::path folder(const std::string& relative) const {
        auto path = root_ / relative;
        std::filesystem::create_directories(path);
        return path;
    }

    std::filesystem::path file(const std::string& relative, const std::string& contents,
                               std::optional<std::uint64_t> modified_ms = std::nullopt) const {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        if (modified_ms) set_modified(path, *modified_ms);
        return path;
    }

    std::filesystem::path json(const std::string& relative, const nlohmann::json& value,
                               std::optional<std::uint64_t> modified_ms = std::nullopt) const {
        return file(relative, value.dump(2), modified_ms);
    }

    std::filesystem::path link(const std::string& relative, const std::filesystem::path& target) const {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::create_symlink(target, path);
        return path;
    }

    static void set_modified(const std::filesystem::path& path, std::uint64_t modified_ms) {
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(modified_ms / 1000);
        times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(modified_ms % 1000) * 1000000;
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static nlohmann::json read_json(const std::filesystem::path& path) { return nlohmann::json::parse(read(path)); }

private:
    std::filesystem::path root_;
};

// Runs one command with JSON arguments as the dispatcher would, on this thread.
inline CommandOutcome run(FakeHost& host, std::string_view name, const nlohmann::json& args) {
    const CommandSpec* spec = find_command(command_table(), name);
    if (!spec) return fail("no command " + std::string(name));
    CommandRequest request;
    request.name = std::string(name);
    std::string body = args.dump();
    request.body.assign(body.begin(), body.end());
    return run_command(*spec, host.context, request);
}

// The JSON answer of a command that is expected to succeed.
inline nlohmann::json json_answer(const CommandOutcome& outcome) {
    if (!outcome.ok()) return nlohmann::json{{"failed", outcome.error()}};
    if (const auto* value = std::get_if<nlohmann::json>(&outcome.value())) return *value;
    return nlohmann::json{{"failed", "raw answer"}};
}

}  // namespace scoreharbour::testing
