// A folder of the project swapped for a link and back while commands write
// in it, as a sync tool or another machine's share may do under a running
// program: whatever the interleaving, nothing lands where the link points.

#include <linux/fs.h>
#include <stdio.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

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

// The project folder itself swapped for a link and back while the writing
// commands run. A command acts in the folder it checked, or is refused: a
// look-alike without the marker is never written in, nor is another project
// that a call did not check. The other project lacks the files and the
// assignment the calls name, so a call that checked it finds nothing to act on.
enum class ProjectSwap { None, LookAlike, OtherProject, LinkAllAlong };

struct SwapTable {
    TestFolder temp;
    FakeHost host;
    fs::path project;  // as the calls name it
    fs::path real;     // the project's own folder when nothing is swapped
    fs::path swapped_in;
    fs::path link;     // beside the project: what its path is exchanged with
    fs::path incoming = temp / "Incoming/notes.pdf";

    explicit SwapTable(ProjectSwap swap) {
        if (swap == ProjectSwap::LinkAllAlong) {
            // A linked Documents folder, the project folder itself a link, a name with spaces, accents and CJK.
            fs::create_directories(temp / "Disk/Documents");
            fs::create_directory_symlink(temp / "Disk/Documents", temp / "Documents");
            real = temp / "Disk/Cours d'été 课程";
            project = temp / "Documents/Cours d'été 课程";
            fs::create_directory_symlink(real, project);
        } else {
            real = project = temp / "Course";
        }
        ProjectTree tree(real);
        tree.make_project();
        fill(tree, "Kept inside");
        tree.json(std::string(intro_assignment) + "/assignment.json", testing::details("Intro", "A1", "Kept words"));
        tree.folder(std::string(intro_assignment) + "/Sessions");
        if (swap == ProjectSwap::LookAlike || swap == ProjectSwap::OtherProject) {
            ProjectTree other(temp / "Outside/Swapped in");
            if (swap == ProjectSwap::OtherProject) {
                other.make_project();
            } else {
                for (const char* name : {"Assignments", "Rubrics", "Class Lists", "Gradebooks", "Exports"}) other.folder(name);
                fill(other, "Look-alike");
                other.json(std::string(intro_assignment) + "/assignment.json", testing::details("Intro", "A1", "Look-alike"));
                other.folder(std::string(intro_assignment) + "/Sessions");
            }
            swapped_in = other.root();
            link = temp / "Outside/Swap";
            fs::create_directory_symlink(swapped_in, link);
        }
        fs::create_directories(incoming.parent_path());
        std::ofstream(incoming, std::ios::binary) << "%PDF";
    }
    static void fill(const ProjectTree& tree, const std::string& title) {
        for (const char* folder : {"Rubrics", "Gradebooks"}) {
            tree.json(std::string(folder) + "/keep.json", testing::rubric(title));
            tree.json(std::string(folder) + "/old.json", testing::rubric(title));
        }
    }
    std::string at(const std::string& relative) const { return (project / relative).string(); }
    CommandOutcome in_project(std::string_view name, Json args) {
        args["project"] = project.string();
        return run(host, name, args);
    }
};

struct SwapCall {
    std::string command;
    // Whether a call that checked a project without the files and the
    // assignment it names finds nothing to act on there.
    bool needs_the_named_files;
    std::function<CommandOutcome(SwapTable&, int round)> call;
};

std::vector<SwapCall> writing_calls() {
    const Json info = {{"letter", "A"}, {"number", 1}, {"name", "Intro"}};
    std::vector<SwapCall> calls;
    for (const std::string folder : {"Rubrics", "Gradebooks"}) {
        std::string kind = folder == "Rubrics" ? "rubrics" : "gradebooks";
        calls.push_back({"write_project_file", false, [=](SwapTable& t, int round) {
                             return t.in_project("write_project_file", {{"path", t.at(folder + "/keep.json")},
                                                                        {"contents", "{\"round\":" + std::to_string(round) + "}"}});
                         }});
        calls.push_back({"keep_project_file_version", true, [=](SwapTable& t, int) {
                             return t.in_project("keep_project_file_version", {{"path", t.at(folder + "/keep.json")}});
                         }});
        calls.push_back({"delete_project_file", true, [=](SwapTable& t, int) {
                             return t.in_project("delete_project_file", {{"path", t.at(folder + "/old.json")}});
                         }});
        // Puts back what was deleted, for the next round.
        calls.push_back({"write_project_file", false, [=](SwapTable& t, int) {
                             return t.in_project("write_project_file", {{"path", t.at(folder + "/old.json")}, {"contents", "{}"}});
                         }});
        calls.push_back({"save_to_project", false, [=](SwapTable& t, int) {
                             return t.in_project("save_to_project", {{"kind", kind}, {"fileName", "Intro"}, {"contents", "{}"}});
                         }});
    }
    calls.push_back({"set_project_categories", false, [](SwapTable& t, int round) {
                         return t.in_project("set_project_categories", {{"categories", {{"round", round}}}});
                     }});
    calls.push_back({"save_to_assignment", true, [](SwapTable& t, int round) {
                         return t.in_project("save_to_assignment", {{"assignment", t.at(intro_assignment)},
                                                                    {"kind", "session"},
                                                                    {"fileName", "A1 - Intro - v" + std::to_string(100 + round)},
                                                                    {"contents", "{}"}});
                     }});
    calls.push_back({"save_to_assignment", true, [](SwapTable& t, int) {
                         return t.in_project("save_to_assignment", {{"assignment", t.at(intro_assignment)},
                                                                    {"kind", "rubric"},
                                                                    {"fileName", ""},
                                                                    {"contents", "{}"}});
                     }});
    calls.push_back({"update_assignment", true, [=](SwapTable& t, int) {
                         return t.in_project("update_assignment", {{"assignment", t.at(intro_assignment)}, {"info", info}});
                     }});
    calls.push_back({"rename_assignment", true, [=](SwapTable& t, int) {
                         return t.in_project("rename_assignment", {{"assignment", t.at(intro_assignment)}, {"info", info}});
                     }});
    calls.push_back({"update_assignments", true, [=](SwapTable& t, int) {
                         return t.in_project("update_assignments",
                                             {{"updates", Json::array({{{"assignment", t.at(intro_assignment)}, {"info", info}}})}});
                     }});
    calls.push_back({"save_assignment_details", true, [](SwapTable& t, int) {
                         return t.in_project("save_assignment_details",
                                             {{"assignment", t.at(intro_assignment)},
                                              {"details", testing::details("Intro", "A1", "Kept words")}});
                     }});
    calls.push_back({"add_feedback_file", true, [](SwapTable& t, int) {
                         return run_raw(t.host, "add_feedback_file", "%PDF",
                                        {{"x-project", percent_encoded(t.project.string())},
                                         {"x-assignment", percent_encoded(t.at(intro_assignment))},
                                         {"x-student", "Sam"}, {"x-filename", "notes.pdf"}});
                     }});
    calls.push_back({"pick_feedback_files", true, [](SwapTable& t, int) {
                         t.host.dialogs.open_answers.push_back({{t.incoming.string(), true}});
                         return t.in_project("pick_feedback_files", {{"assignment", t.at(intro_assignment)}, {"student", "Sam"}});
                     }});
    return calls;
}

// Rounds of every call with the project's path swapped for the link and back
// meanwhile; answers each command that changed the swapped-in folder, with
// how many of its calls did.
std::map<std::string, int> calls_landing_in_the_swapped_in_folder(SwapTable& table, const std::vector<SwapCall>& calls,
                                                                  int rounds) {
    const auto pristine = table.temp / "Pristine";
    fs::copy(table.swapped_in, pristine, fs::copy_options::recursive);
    const auto before = files_below(table.swapped_in);
    std::map<std::string, int> landed;
    {
        Swapper swapper({{table.project, table.link}});
        for (int round = 0; round < rounds; ++round) {
            for (const auto& call : calls) {
                (void)call.call(table, round);
                if (files_below(table.swapped_in) == before) continue;
                ++landed[call.command];
                // Put the folder back, so each landing is counted once.
                fs::remove_all(table.swapped_in);
                fs::copy(pristine, table.swapped_in, fs::copy_options::recursive);
            }
        }
        EXPECT_GT(swapper.finish(), 0);
    }
    EXPECT_EQ(files_below(table.swapped_in), before);
    EXPECT_FALSE(fs::is_symlink(table.project));
    EXPECT_TRUE(fs::is_regular_file(table.project / "scoreharbour-project.json"));
    return landed;
}

// Enough calls that a check apart from its act is caught many times over.
constexpr int project_swap_rounds = 40;

TEST(ProjectFolderItselfSwapped, ForALinkToALookAlikeWithoutTheMarkerNothingLandsInTheLookAlike) {
    SwapTable table(ProjectSwap::LookAlike);
    auto landed = calls_landing_in_the_swapped_in_folder(table, writing_calls(), project_swap_rounds);
    EXPECT_EQ(landed, (std::map<std::string, int>{}));
    // Nor is anything of the look-alike read into the project.
    for (const auto& [name, contents] : files_below(table.real))
        EXPECT_EQ(contents.find("Look-alike"), std::string::npos) << name;
}

TEST(ProjectFolderItselfSwapped, ForALinkToAnotherProjectNoCallActsThereOnWhatItCheckedHere) {
    SwapTable table(ProjectSwap::OtherProject);
    std::vector<SwapCall> calls;
    for (const auto& call : writing_calls())
        if (call.needs_the_named_files) calls.push_back(call);
    auto landed = calls_landing_in_the_swapped_in_folder(table, calls, project_swap_rounds);
    EXPECT_EQ(landed, (std::map<std::string, int>{}));
}

// The controls: with nothing swapped, and with the project reached through
// links all along, every call succeeds and writes in the project.
class ProjectFolderNotSwapped : public ::testing::TestWithParam<ProjectSwap> {};

TEST_P(ProjectFolderNotSwapped, EveryWritingCallSucceedsInTheProject) {
    SwapTable table(GetParam());
    for (int round = 0; round < 2; ++round)
        for (const auto& call : writing_calls()) {
            auto outcome = call.call(table, round);
            EXPECT_TRUE(outcome.ok()) << call.command << ": " << outcome.error();
        }
    EXPECT_EQ(contents_of(table.real / "Rubrics/keep.json"), "{\"round\":1}");
    EXPECT_EQ(contents_of(table.real / "Gradebooks/old.json"), "{}");
    EXPECT_TRUE(fs::is_regular_file(table.real / intro_assignment / "Sessions/A1 - Intro - v101.scoreharbour"));
    EXPECT_EQ(history_of(table.real / "Rubrics").size(), 2u);
    EXPECT_EQ(ProjectTree::read_json(table.real / "scoreharbour-project.json")["categories"], (Json{{"round", 1}}));
    EXPECT_EQ(ProjectTree::read_json(table.real / intro_assignment / "assignment.json")["assignmentDescription"],
              "Kept words");
    // A rename that changes only the case of the assignment's folder.
    auto renamed = table.in_project("rename_assignment", {{"assignment", table.at(intro_assignment)},
                                                          {"info", {{"letter", "A"}, {"number", 1}, {"name", "intro"}}}});
    EXPECT_EQ(json_answer(renamed), table.at("Assignments/A1 - intro"));
    EXPECT_TRUE(fs::is_directory(table.real / "Assignments/A1 - intro/Sessions"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProjectFolderNotSwapped,
                         ::testing::Values(ProjectSwap::None, ProjectSwap::LinkAllAlong),
                         [](const ::testing::TestParamInfo<ProjectSwap>& info) {
                             return info.param == ProjectSwap::None ? "PlainFolder" : "LinkedDocumentsAndLinkedProject";
                         });

}  // namespace
}  // namespace scoreharbour
