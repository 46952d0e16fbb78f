/*
 * Runs scan_project over folder trees written to disk with ProjectTree and checks which list each
 * file lands in, in what order, and what project_scan_json makes of the result. ScannedCourse is a
 * large sample tree whose constructor writes everything, so its test only has to scan the root.
 * Files that appear in the lists mostly carry explicit modification times in milliseconds, because
 * the lists run from newest to oldest. The other tests build trees of their own for broken
 * markers, missing folders, a link that loops back, the cap on each list and the limit on entries
 * looked at.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "project/project_scan.h"
#include "project_tree.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using testing::ProjectTree;
using testing::TestFolder;
using Json = nlohmann::json;

// Joins folder and file name, so one comparison covers both where an entry was found and its place
// in the list. An entry with an empty folder lies in the project root and gives the bare name:
// "notes.txt", not "/notes.txt".
std::vector<std::string> file_names(const std::vector<ProjectFileEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.folder.empty() ? entry.file_name : entry.folder + "/" + entry.file_name);
    return names;
}

// One course with a bit of everything a real project collects.
struct ScannedCourse {
    // Must stay above tree: members are initialised in the order they are declared, and tree's
    // path is built from temp.path().
    TestFolder temp;
    ProjectTree tree{temp.path() / "Biology 101"};

    // The number after the contents is the modification time in milliseconds. A file without one
    // keeps the time of writing, which is far newer than the small numbers here, so it would show
    // up at the front if it were listed by mistake.
    ScannedCourse() {
        tree.make_project(R"({"assignments":["Labs"],"rubrics":[]})");
        tree.json("Rubrics/Lab rubric.json", {{"criteria", Json::array()}}, 5000);
        tree.file("Rubrics/Term/Old rubric.json", "not even json", 4000);
        // Same time as the file one folder higher, yet only that one is expected: a subfolder of
        // Rubrics is searched, a subfolder of that subfolder is not.
        tree.file("Rubrics/Term/Old/Too deep.json", "{}", 4000);
        // The folder name Assignments has a special meaning at the top of the project only; inside
        // Rubrics it is an ordinary subfolder, and 4500 puts this file between 5000 and 4000.
        tree.json("Rubrics/Assignments/Nested rubric.json", {{"criteria", Json::array()}}, 4500);
        tree.file("Class Lists/Section 1.xlsx", "", 3000);
        tree.json("Gradebooks/Book.json", {{"projects", Json::array()}}, 2000);
        // B.html and a.html share the time 7000 so that the name has to decide: 'B' is byte 66 and
        // 'a' is byte 97, which puts B.html first.
        tree.file("Exports/B.html", "", 7000);
        tree.file("Exports/a.html", "", 7000);
        // Lies in Exports but has the content of a gradebook, and is expected in the gradebook
        // list, after Book.json because 1000 is older than 2000.
        tree.json("Exports/book copy.json", {{"projects", Json::array()}, {"students", Json::array()}, {"grades", Json::object()}}, 1000);
        tree.file("Exports/Feedback Files/skip.pdf", "", 1000);
        tree.file("Week 1.scoreharbour", "{}", 6000);
        // Holds an assignment title but lies in the root, so it is expected among the others and
        // does not count as a loose assignment file.
        tree.json("Details.json", {{"assignmentTitle", "A9 - Field trip"}}, 1500);
        tree.file("Scoreharbour-Project.json", "{}", 1200);  // not the marker: other letter case
        tree.file("notes.txt", "", 1100);
        // Names starting with a dot or a tilde are expected in no list.
        tree.file(".hidden.json", "{}");
        tree.file("~lock.xlsx", "");
        tree.file("Old/Feedback files/x.pdf", "");
        tree.file("assignments/lower.json", "{}");  // at the top, any spelling of Assignments is skipped
        tree.file("Sessions/loose.json", "[]", 900);

        // The order member, not the letter, places an assignment: this one has order 2 and comes
        // after B1 - Lab with order 1.
        tree.json("Assignments/A2 - Essay/assignment.json", {{"letter", "A"}, {"number", 2}, {"name", "Essay"}, {"order", 2}});
        tree.json("Assignments/A2 - Essay/Sessions/A2 - Essay - v001.scoreharbour", {{"sessionVersion", 1}}, 8000);
        tree.file("Assignments/A2 - Essay/Exports/A2 report.pdf", "", 8500);
        tree.file("Assignments/A2 - Essay/Feedback Files/s1/f.pdf", "");
        tree.json("Assignments/B1 - Lab/assignment.json", {{"letter", "B"}, {"number", 1}, {"name", "Lab"}, {"order", 1}});
        // Without an assignment.json these two folders have no order member; they are still
        // listed, behind the ones that have it.
        tree.folder("Assignments/A1 - Intro");
        tree.folder("Assignments/C1 - Poster");
        // Counted in loose_assignment_files because it is JSON lying directly in Assignments. The
        // readme.txt beside it is not counted, which keeps the count at 1.
        tree.json("Assignments/Loose details.json", {{"assignmentTitle", "D1 - Loose"}});
        tree.file("Assignments/readme.txt", "");
    }
};

TEST(ScanProject, SortsEveryFileIntoItsListAndReadsTheAssignments) {
    ScannedCourse course;
    auto scan = scan_project(course.tree.root());
    // Ends the test on failure, since the checks below dereference the result.
    ASSERT_TRUE(scan.ok()) << scan.error();
    EXPECT_EQ(scan->name, "Biology 101");
    EXPECT_EQ(scan->path, course.tree.root().string());
    EXPECT_TRUE(scan->is_project);
    EXPECT_TRUE(scan->missing_folders.empty());
    EXPECT_EQ(scan->categories, Json::parse(R"({"assignments":["Labs"],"rubrics":[]})"));

    EXPECT_EQ(file_names(scan->rubrics), (std::vector<std::string>{"Rubrics/Lab rubric.json",
                                                                    "Rubrics/Assignments/Nested rubric.json",
                                                                    "Rubrics/Term/Old rubric.json"}));
    EXPECT_EQ(file_names(scan->class_lists), (std::vector<std::string>{"Class Lists/Section 1.xlsx"}));
    EXPECT_EQ(file_names(scan->gradebooks), (std::vector<std::string>{"Gradebooks/Book.json", "Exports/book copy.json"}));
    // Assignment exports join the list; equal times are ordered by name in byte order.
    EXPECT_EQ(file_names(scan->exports),
              (std::vector<std::string>{"Assignments/A2 - Essay/Exports/A2 report.pdf", "Exports/B.html", "Exports/a.html"}));
    // Three ways into this list, newest first: from an assignment's Sessions folder (8000), by the
    // file extension in the root (6000), and from the top Sessions folder despite the .json
    // extension (900).
    EXPECT_EQ(file_names(scan->sessions),
              (std::vector<std::string>{"Assignments/A2 - Essay/Sessions/A2 - Essay - v001.scoreharbour",
                                        "Week 1.scoreharbour", "Sessions/loose.json"}));
    EXPECT_EQ(file_names(scan->others),
              (std::vector<std::string>{"Details.json", "Scoreharbour-Project.json", "notes.txt"}));
    EXPECT_EQ(scan->loose_assignment_files, 1u);

    std::vector<std::string> folders;
    for (const auto& assignment : scan->assignments) folders.push_back(assignment.folder);
    EXPECT_EQ(folders, (std::vector<std::string>{"B1 - Lab", "A2 - Essay", "A1 - Intro", "C1 - Poster"}));
    // The version is the digits of "v001" in the file name, kept as text with its leading zeros.
    EXPECT_EQ(scan->assignments[1].sessions.at(0).version, "001");

    Json json = project_scan_json(*scan);
    EXPECT_EQ(json["looseAssignmentFiles"], 1);
    EXPECT_EQ(json["assignments"][1]["sessions"][0]["folder"], "Assignments/A2 - Essay/Sessions");
    EXPECT_EQ(json["assignments"][1]["rubric"], nullptr);
    // Compares the whole object, so an added or renamed key fails here. path is the full path,
    // folder is relative to the project root, and name is the file name without its extension.
    EXPECT_EQ(json["rubrics"][0], (Json{{"path", (course.tree / "Rubrics/Lab rubric.json").string()},
                                        {"name", "Lab rubric"},
                                        {"fileName", "Lab rubric.json"},
                                        {"folder", "Rubrics"},
                                        {"modified", 5000}}));
}

TEST(ScanProject, ScansAnyFolderAndPassesOverWhatItCannotRead) {
    TestFolder temp;
    ProjectTree tree(temp.path() / "Plain");
    tree.folder("Rubrics");
    tree.file("scoreharbour-project.json/inside.txt", "");  // a folder of the marker's name is no marker
    auto scan = scan_project(tree.root());
    ASSERT_TRUE(scan.ok());
    EXPECT_FALSE(scan->is_project);
    EXPECT_EQ(scan->categories, Json::object());
    // Only Rubrics was made, so the other four typed folders are reported, in a fixed order.
    EXPECT_EQ(scan->missing_folders, (std::vector<std::string>{"Assignments", "Class Lists", "Gradebooks", "Exports"}));
    EXPECT_EQ(file_names(scan->others), (std::vector<std::string>{"scoreharbour-project.json/inside.txt"}));

    // An array, categories of the wrong type, JSON cut short and an empty file. The marker being
    // there makes the folder a project; its content only decides the categories, which fall back
    // to an empty object.
    for (const char* marker : {"[1]", "{\"categories\":\"x\"}", "{\"categories\":", ""}) {
        ProjectTree project(temp.path() / "P");
        project.make_project();
        // Replaces the valid marker that make_project has just written. All rounds work in the
        // same folder P.
        project.file("scoreharbour-project.json", marker);
        auto again = scan_project(project.root());
        ASSERT_TRUE(again.ok());
        EXPECT_TRUE(again->is_project);
        EXPECT_EQ(again->categories, Json::object()) << marker;
    }

    auto missing = temp.path() / "gone";
    EXPECT_EQ(scan_project(missing).error(), missing.string() + " is not a folder (it may have been moved or deleted).");
    // A path to a plain file gets the same message as a path that does not exist.
    EXPECT_EQ(scan_project(tree.file("file.txt", "")).error(),
              (tree / "file.txt").string() + " is not a folder (it may have been moved or deleted).");
}

TEST(ScanProject, KeepsTheNewest200OfEachListAndFollowsLinksOnlyWithinTheDepth) {
    TestFolder temp;
    ProjectTree tree(temp.path() / "Big");
    tree.make_project();
    // The times run from 1000000 for r0 to 1000249 for r249. Keeping the newest 200 leaves r249
    // down to r50, since 249 - 199 = 50.
    for (int i = 0; i < 250; ++i)
        tree.file("Rubrics/r" + std::to_string(i) + ".json", "{}", 1000000 + static_cast<std::uint64_t>(i));
    // A link back to the project root: followed, but never more than two levels down.
    tree.file("top.txt", "", 5);
    // Through the link, top.txt lies two levels down and is listed again as an export. The rubrics
    // seen that way would be one level deeper, in Exports/loop/Rubrics, and stay out.
    tree.link("Exports/loop", tree.root());
    auto scan = scan_project(tree.root());
    ASSERT_TRUE(scan.ok());
    ASSERT_EQ(scan->rubrics.size(), 200u);
    EXPECT_EQ(scan->rubrics.front().file_name, "r249.json");
    EXPECT_EQ(scan->rubrics.back().file_name, "r50.json");
    EXPECT_EQ(file_names(scan->others), (std::vector<std::string>{"top.txt"}));
    EXPECT_EQ(file_names(scan->exports), (std::vector<std::string>{"Exports/loop/top.txt"}));
    // Cutting a list to 200 is not stopping early; that flag belongs to the limit on entries. When
    // it is false the JSON leaves the key out.
    EXPECT_FALSE(scan->stopped_early);
    EXPECT_FALSE(project_scan_json(*scan).contains("stoppedEarly"));
}

// A folder holding more than a scan looks at (such as "/" set as the
// project): the scan stops at the limit and says so.
TEST(ScanProject, StopsAtTheEntryLimitAndSaysSo) {
    TestFolder temp;
    ProjectTree tree(temp.path() / "Everything");
    fs::path crowded = tree.folder("a crowded folder");
    // With <= the loop makes scan_entry_limit + 1 files, so the crowded folder alone already goes
    // over the limit.
    for (std::size_t i = 0; i <= scan_entry_limit; ++i) {
        // Creating the file is enough, as it may stay empty. The descriptor is closed in the same
        // round, or the loop would run out of them.
        int fd = ::open((crowded / ("f" + std::to_string(i) + ".txt")).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    tree.file("Assignments/A1 - Intro/assignment.json", "{}");

    auto scan = scan_project(tree.root());
    ASSERT_TRUE(scan.ok());
    EXPECT_TRUE(scan->stopped_early);
    EXPECT_EQ(project_scan_json(*scan)["stoppedEarly"], true);
    EXPECT_LE(scan->others.size(), scan_list_limit);

    // With the two folders at the top and the one assignment: exactly the limit.
    for (int i = 0; i < 4; ++i) fs::remove(crowded / ("f" + std::to_string(i) + ".txt"));
    // The loop made limit + 1 files and 4 are gone, which leaves limit - 3. Adding "a crowded
    // folder", Assignments and A1 - Intro gives exactly the limit, and reaching it without passing
    // it still counts as a whole scan.
    auto whole = scan_project(tree.root());
    ASSERT_TRUE(whole.ok());
    EXPECT_FALSE(whole->stopped_early);
}

}  // namespace
}  // namespace scoreharbour
