/*
 * Checks how loose files in a course project are adopted into assignment folders, and how many of
 * them a tidy would handle. Each test builds a course tree on disk, runs the command through the
 * fake host, then compares the number it answers with what the tree holds afterwards. Adopted
 * files leave the Assignments folder and an entry appears in the assignment's history, so a second
 * run finds nothing more to do.
 */
#include <gtest/gtest.h>

#include "import_fixture.h"
#include "project/adoption.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using namespace scoreharbour::testing;

TEST(AdoptLooseAssignmentFiles, TakesInDetailsAndQuillmapFilesAndSetsThemAside) {
    Course course;
    // Already adopted once: the same details sit in the folder.
    course.tree.json("Assignments/A3 - Essay/assignment.json", [] {
        Json saved = testing::details("Essay", "A3", "<p>Write.</p>");
        saved.update({{"app", "ScoreHarbour"}, {"letter", "A"}, {"number", 3}, {"name", "Essay"}, {"description", "Write."},
                      {"category", ""}, {"order", 0}});
        return saved;
    }());
    // Kept to prove that adopting equal details leaves the saved file byte for byte as it was.
    std::string before = contents_of(course.tree / "Assignments/A3 - Essay/assignment.json");
    course.tree.json("Assignments/essay.json", testing::details("Essay", "A3", "<p>Write.</p>"));
    // The title carries the number: "Assignment 4: Poster" becomes folder "A4 - Poster" with the
    // title "Poster", and the list of directions becomes an ordered HTML list.
    course.tree.json("Assignments/poster.json",
                     {{"kind", "quillmap/assignment"}, {"assignment", {{"title", "Assignment 4: Poster"}, {"directions", {"Draw"}}}}});
    course.tree.json("Assignments/plain.json", {{"something", "else"}});
    course.tree.file("Assignments/broken.json", "{");

    // Two: essay.json and poster.json. The other JSON files hold no readable details.
    EXPECT_EQ(json_answer(run(course.host, "adopt_assignment_files", {{"project", course.root()}})), 2);

    EXPECT_EQ(contents_of(course.tree / "Assignments/A3 - Essay/assignment.json"), before);
    // The saved details did not change, so this one entry is the loose file set aside.
    EXPECT_EQ(testing::history_of(course.tree / "Assignments/A3 - Essay").size(), 1u);
    Json poster = ProjectTree::read_json(course.tree / "Assignments/A4 - Poster/assignment.json");
    EXPECT_EQ(poster["assignmentTitle"], "Poster");
    EXPECT_EQ(poster["directions"], "<ol><li><p>Draw</p></li></ol>");
    EXPECT_EQ(testing::history_of(course.tree / "Assignments/A4 - Poster").size(), 1u);
    EXPECT_FALSE(course.has("Assignments/essay.json"));
    EXPECT_FALSE(course.has("Assignments/poster.json"));
    EXPECT_TRUE(course.has("Assignments/plain.json"));  // no details: stays, not counted
    EXPECT_TRUE(course.has("Assignments/broken.json"));

    EXPECT_EQ(json_answer(run(course.host, "adopt_assignment_files", {{"project", course.root()}})), 0);
}

TEST(AdoptLooseAssignmentFiles, AnswersZeroWithoutAnAssignmentsFolderAndStopsAtTheFirstFailure) {
    Course course;
    fs::remove_all(course.tree / "Assignments");
    EXPECT_EQ(json_answer(run(course.host, "adopt_assignment_files", {{"project", course.root()}})), 0);

    // A file where the assignment folder would be: its take-in fails and ends the adoption.
    course.tree.file("Assignments/A3 - Essay", "not a folder");
    course.tree.json("Assignments/essay.json", testing::details("Essay", "A3"));
    auto outcome = run(course.host, "adopt_assignment_files", {{"project", course.root()}});
    ASSERT_FALSE(outcome.ok());
    // rfind from position 0 tests for a prefix, leaving the system's own reason at the end open.
    EXPECT_EQ(outcome.error().rfind("Could not create " + course.at("Assignments/A3 - Essay/Sessions") + ": ", 0), 0u)
        << outcome.error();
    // A file whose take-in failed stays where it was, ready for another try.
    EXPECT_TRUE(course.has("Assignments/essay.json"));

    auto refused = run(course.host, "adopt_assignment_files", {{"project", course.temp.path().string()}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), course.temp.path().string() + " is not a ScoreHarbour project folder.");
}

// The count covers three sorts of work: a loose file at the top, a folder to merge, and a stray
// details file inside an assignment folder.
TEST(CountLooseFiles, AnswersAllTheWorkATidyWouldDo) {
    Course course;
    EXPECT_EQ(json_answer(run(course.host, "count_loose_files", {{"project", course.root()}})), 0);
    course.tree.file("Roster.xlsx", "PK");                                     // loose
    // These details name Essay, so "A3" belongs with the "A3 - Essay" folder that the next line
    // creates.
    course.tree.json("Assignments/A3/assignment.json", {{"letter", "A"}, {"number", 3}, {"name", "Essay"}});  // merged
    course.tree.json("Assignments/A3 - Essay/notes.json", testing::details("Essay", "A3"));  // stray
    course.tree.folder("Assignments/B1");  // a code alone, but no name to rename it to
    // 1 for the roster, 1 for the merge, 1 for the stray notes.json; B1 adds nothing.
    EXPECT_EQ(json_answer(run(course.host, "count_loose_files", {{"project", course.root()}})), 3);
}

}  // namespace
}  // namespace scoreharbour
