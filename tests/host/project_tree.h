/*
 * Gives host tests real directories to work on. The ProjectTree helpers that write take a path
 * relative to the root, create missing parent folders and return the full path, so a test can
 * write a file and hand the result straight to the code it runs. Course joins two such trees with
 * a FakeHost: tree is a project as soon as it is constructed, while outside stays an empty folder
 * until a test fills it.
 */
#pragma once

// Builds project trees for tests: folders, files with chosen modification
// times, links; and a course project to run commands over.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "command_calls.h"
#include "fake_platform.h"
#include "test_folder.h"

namespace scoreharbour::testing {

// Keeps only the root path, which is why helpers that change the disk can be const. Relative paths
// are not confined to the root: "../Alias" makes an entry beside it.
class ProjectTree {
public:
    // A folder that already exists is accepted, so a second tree on the same path adds to what is
    // there.
    explicit ProjectTree(std::filesystem::path root) : root_(std::move(root)) {
        std::filesystem::create_directories(root_);
    }

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(const std::string& relative) const { return root_ / relative; }

    // The marker and the five typed folders.
    ProjectTree& make_project(const std::string& categories_json = "") {
        for (const char* name : {"Assignments", "Rubrics", "Class Lists", "Gradebooks", "Exports"})
            folder(name);
        // The closing brace is left off so that categories can be appended before it.
        // categories_json is pasted in as it stands and must be a complete JSON value, such as
        // {"assignments":["Labs"]}.
        std::string marker = R"({"app":"ScoreHarbour","version":1,"name":"Course")";
        if (!categories_json.empty()) marker += ",\"categories\":" + categories_json;
        // Overwrites an earlier marker, so make_project may be called again on the same tree to
        // change the categories.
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
        // The unnamed stream is flushed and closed at the end of this statement. It has to be
        // closed before set_modified, as a later flush would set the time to now again.
        std::ofstream(path, std::ios::binary) << contents;
        if (modified_ms) set_modified(path, *modified_ms);
        return path;
    }

    std::filesystem::path json(const std::string& relative, const nlohmann::json& value,
                               std::optional<std::uint64_t> modified_ms = std::nullopt) const {
        return file(relative, value.dump(2), modified_ms);
    }

    // The target does not have to exist, so dangling links can be made too. A name already taken
    // makes create_symlink throw.
    std::filesystem::path link(const std::string& relative, const std::filesystem::path& target) const {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::create_symlink(target, path);
        return path;
    }

    static void set_modified(const std::filesystem::path& path, std::uint64_t modified_ms) {
        timespec times[2];
        // Sets access and modification time alike. For 1500 ms this gives 1 s here and 500 *
        // 1000000 = 500000000 ns on the next line.
        times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(modified_ms / 1000);
        times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(modified_ms % 1000) * 1000000;
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    static nlohmann::json read_json(const std::filesystem::path& path) {
        return nlohmann::json::parse(contents_of(path));
    }

private:
    std::filesystem::path root_;
};

// A course project in a fresh test folder, a folder beside it for files that
// come from outside, and a host to run commands on.
struct Course {
    // Declared before the two trees because their paths are built from it.
    TestFolder temp;
    FakeHost host;
    ProjectTree tree{temp.path() / "Course"};
    ProjectTree outside{temp.path() / "Outside"};

    Course() { tree.make_project(); }
    std::string root() const { return tree.root().string(); }
    std::string at(const std::string& relative) const { return (tree / relative).string(); }
    bool has(const std::string& relative) const {
        // symlink_status looks at the entry itself, so a link counts as present even when its
        // target is gone.
        return std::filesystem::exists(std::filesystem::symlink_status(tree / relative));
    }
};

}  // namespace scoreharbour::testing
