// A folder of the project swapped for a link and back while commands write
// in it, as a sync tool or another machine's share may do under a running
// program: whatever the interleaving, nothing lands where the link points.

#include <linux/fs.h>
#include <stdio.h>

#include <atomic>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "import_fixture.h"
#include "project_tree.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace scoreharbour::testing;

constexpr const char* intro_assignment = "Assignments/A1 - Intro";
// Enough calls that a check apart from its act is caught many times over;
// a bound on calls, not on time, so a slow machine runs the same test.
constexpr int writing_rounds = 150;

std::map<std::string, std::string> files_below(const fs::path& folder) {
    std::map<std::string, std::string> seen;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        seen[it->path().lexically_relative(folder).string()] = it->is_directory() ? "folder" : contents_of(it->path());
    return seen;
}

// Swaps each project folder with a link beside the project, and back, until told to stop;
// it always stops with the folders back in place.
class Swapper {
public:
    explicit Swapper(std::vector<std::pair<fs::path, fs::path>> pairs) : pairs_(std::move(pairs)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                for (const auto& [folder, link] : pairs_) {
                    if (::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) != 0) continue;
                    ++swaps_;
                    std::this_thread::yield();
                    ::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
                }
            }
        });
    }
    ~Swapper() { finish(); }
    int finish() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return swaps_;
    }

private:
    std::vector<std::pair<fs::path, fs::path>> pairs_;
    std::atomic<bool> stop_{false};
    int swaps_ = 0;
    std::thread thread_;
};

TEST(ProjectFolderSwappedForALink, NoWritingCommandLandsOutsideWhileItIsSwapped) {
    Course course;
    course.tree.json(std::string(intro_assignment) + "/assignment.json", testing::details("Intro", "A1"));
    course.tree.folder(std::string(intro_assignment) + "/Sessions");
    for (const char* folder : {"Rubrics", "Gradebooks"}) {
        course.tree.json(std::string(folder) + "/keep.json", testing::rubric("Kept inside"));
        course.tree.json(std::string(folder) + "/old.json", testing::rubric("Old"));
    }
    fs::path shared = course.outside.folder("Shared");
    for (const char* name : {"keep.json", "old.json", "Intro.json"})
        course.outside.json(std::string("Shared/") + name, testing::rubric("Shared"));
    std::vector<std::pair<fs::path, fs::path>> pairs;
    for (const std::string& folder : std::vector<std::string>{"Rubrics", "Gradebooks", std::string(intro_assignment) + "/Sessions"})
        pairs.emplace_back(course.tree / folder,
                           course.outside.link("Swap " + std::to_string(pairs.size()), shared));
    const auto before = files_below(shared);

    auto in_project = [&](std::string_view name, Json args) {
        args["project"] = course.root();
        return run(course.host, name, args);
    };
    int calls = 0;
    int landed_outside = 0;
    auto after_call = [&] {
        ++calls;
        auto now = files_below(shared);
        if (now != before) ++landed_outside;
        // Put the shared folder back, so each landing is counted once.
        if (now != before) {
            fs::remove_all(shared / ".history");
            for (const auto& [name, kind] : now)
                if (!before.contains(name)) fs::remove_all(shared / name);
            for (const auto& [name, contents] : before) {
                std::ofstream out(shared / name, std::ios::binary | std::ios::trunc);
                out << contents;
            }
        }
    };
    {
        Swapper swapper(pairs);
        for (int round = 0; round < writing_rounds; ++round) {
            for (const char* folder : {"Rubrics", "Gradebooks"}) {
                std::string kind = std::string(folder) == "Rubrics" ? "rubrics" : "gradebooks";
                std::string keep = course.at(std::string(folder) + "/keep.json");
                (void)in_project("write_project_file", {{"path", keep}, {"contents", "{\"round\":1}"}});
                after_call();
                (void)in_project("keep_project_file_version", {{"path", keep}});
                after_call();
                (void)in_project("delete_project_file", {{"path", course.at(std::string(folder) + "/old.json")}});
                after_call();
                (void)in_project("save_to_project", {{"kind", kind}, {"fileName", "Intro"}, {"contents", "{}"}});
                after_call();
                // Put back what was deleted, for the next round; a writing command too.
                (void)run(course.host, "save_document", {{"path", course.at(std::string(folder) + "/old.json")}, {"contents", "{}"}});
                after_call();
            }
            (void)in_project("save_to_assignment", {{"assignment", course.at(intro_assignment)},
                                                   {"kind", "session"},
                                                   {"fileName", "A1 - Intro - v" + std::to_string(100 + round)},
                                                   {"contents", "{}"}});
            after_call();
        }
        EXPECT_GT(swapper.finish(), 0);
    }
    std::printf("[ swaps ] %d writing calls, %d landed outside\n", calls, landed_outside);
    EXPECT_EQ(landed_outside, 0);
    EXPECT_EQ(files_below(shared), before);
    for (const auto& [folder, link] : pairs) EXPECT_FALSE(fs::is_symlink(folder)) << folder;
}

}  // namespace
}  // namespace scoreharbour
