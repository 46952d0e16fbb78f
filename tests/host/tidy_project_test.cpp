/*
 * Builds throwaway course folders on disk, tidies them and compares both the resulting tree and
 * the returned report with what is expected. The first test goes through the host's "tidy_project"
 * and "tidy_plan" commands and reads JSON. The later ones call tidy_project_folder or
 * move_file_into_place directly and read an ImportReport. Its lists sort outcomes by what happened
 * to a file: moved to its place, already there with the same bytes, set aside in a ".history"
 * folder, or left with an error. File times are set by hand where age decides which copy wins, so
 * those values must keep their order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "import_fixture.h"
#include "test_mount.h"
#include "tidy/tidy.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using namespace scoreharbour::testing;

// 24 * 60 * 60 * 1000 milliseconds. Modification times below are long_ago plus whole days, so
// which file is newer does not depend on how fast the test writes them.
constexpr std::uint64_t day_ms = 86400000;
constexpr std::uint64_t long_ago = 1600000000000;  // 2020

// Description and category default to empty strings, which a merge treats as blanks to fill. A
// folder made with the short form can therefore take both values from the folder merged into it.
Json info(const std::string& letter, int number, const std::string& name, const std::string& description = "",
          const std::string& category = "") {
    return {{"letter", letter}, {"number", number}, {"name", name}, {"description", description},
            {"category", category}, {"order", 0}, {"app", "ScoreHarbour"}};
}

// A course as it looks after a term of saving things wherever they fell.
struct UntidyCourse : Course {
    // Each group of files sets up one rule that the first test checks. The names, bytes and times
    // are repeated in its expectations, so a change here needs the matching change there.
    UntidyCourse() {
        // The folder without a name in its title is the one that gets merged away. It carries a
        // value for description, category, dueWeek and gradingDetails, so the test can tell which
        // of them cross over to the kept folder.
        Json merged_file = info("A", 3, "Essay", "From the bare folder", "Essays");
        merged_file.update({{"assignmentTitle", "Essay"}, {"dueWeek", "5"}, {"gradingDetails", "other"}});
        tree.json("Assignments/A3/assignment.json", merged_file);
        tree.file("Assignments/A3/Sessions/s1.scoreharbour", "one");
        tree.file("Assignments/A3/Sessions/s2.scoreharbour", "two");
        // Same name and same bytes in both A3 folders: this copy is deleted and reported under
        // "already". The next file has the same name but other bytes, so it has to survive in
        // ".history" instead.
        tree.file("Assignments/A3/Sessions/shared.scoreharbour", "same bytes");
        tree.file("Assignments/A3/Sessions/clash.scoreharbour", "the bare folder's version");
        tree.file("Assignments/A3/.history/old 2024-01-01 000000.json", "older");
        // Does not arrive in the kept folder, and must not stop the emptied A3 folder from being
        // removed either.
        tree.file("Assignments/A3/Thumbs.db", "x");
        tree.file("Assignments/A3/Exports/report.pdf", "%PDF");

        Json kept_file = info("A", 3, "Essay");
        // A dueWeek of three spaces counts as blank and is replaced by "5", while gradingDetails
        // already has a value and must win over "other".
        kept_file.update({{"assignmentTitle", "Essay"}, {"dueWeek", "   "}, {"gradingDetails", "kept"}});
        tree.json("Assignments/A3 - Essay/assignment.json", kept_file);
        tree.file("Assignments/A3 - Essay/Sessions/shared.scoreharbour", "same bytes");
        tree.file("Assignments/A3 - Essay/Sessions/clash.scoreharbour", "the kept folder's version");
        // Lies beside assignment.json rather than in "Sessions", so tidying has to move it one
        // level down within its own folder.
        tree.file("Assignments/A3 - Essay/A3 Essay draft.scoreharbour", "draft");

        // No "B2 - Lab" folder exists beforehand, so the name comes from assignment.json and the
        // folder ends up under it. The report lists this under "merged", just like the joining of
        // the two A3 folders.
        tree.json("Assignments/B2/assignment.json", info("B", 2, "Lab"));
        tree.folder("Assignments/C1/Sessions");

        Json poster = info("D", 4, "Poster");
        poster.update(testing::details("Poster", "D4", "<p>Saved</p>"));
        // The saved description is dated day 10, between the strays at day 0 and day 20. One stray
        // is thus older than what is saved and the other newer, and only the newer may replace it.
        tree.json("Assignments/D4 - Poster/assignment.json", poster, long_ago + 10 * day_ms);
        tree.json("Assignments/D4 - Poster/poster older.json", testing::details("Poster", "D4", "<p>Older</p>"), long_ago);
        tree.json("Assignments/D4 - Poster/poster newer.json", testing::details("Poster", "D4", "<p>Newer</p>"),
                  long_ago + 20 * day_ms);

        // One dumped string written three times makes the files identical byte for byte. Their
        // times, a day apart, leave age as what decides which one stays.
        std::string same = testing::rubric("Lab").dump();
        tree.file("Rubrics/Lab.json", same, long_ago);
        tree.file("Rubrics/Lab (2).json", same, long_ago + day_ms);
        tree.file("Rubrics/Lab copy.json", same, long_ago + 2 * day_ms);

        tree.file("Roster.xlsx", "PK roster");
        // The file name alone carries the assignment here: "A3 - Essay - v004" has to lead to the
        // Sessions folder of "A3 - Essay".
        tree.json("A3 - Essay - v004.scoreharbour", testing::anonymous_session());
        tree.file("Handout.pdf", "%PDF");
    }
};

TEST(TidyProject, PutsAnUntidyCourseInOrderAndASecondTidyFindsNothing) {
    UntidyCourse course;
    // A "failed" key would mean that the command as a whole gave up, so it is ruled out before the
    // lists are read. The report is streamed into the message to show why.
    Json report = json_answer(run(course.host, "tidy_project", {{"project", course.root()}}));
    ASSERT_FALSE(report.contains("failed")) << report;
    EXPECT_EQ(report["errors"], Json::array());
    EXPECT_EQ(report["skipped"], Json::array());
    EXPECT_EQ(report["merged"], Json::parse(Json::array({Json::array({course.at("Assignments/A3"), course.at("Assignments/A3 - Essay")}),
                                                         Json::array({course.at("Assignments/B2"), course.at("Assignments/B2 - Lab")})})
                                                .dump()));
    // The path listed is that of the deleted source, not of the identical file that stayed in the
    // kept folder.
    EXPECT_EQ(report["already"], Json::array({course.at("Assignments/A3/Sessions/shared.scoreharbour")}));

    // The merge: everything of "A3" ends in "A3 - Essay"; nothing that differs is lost.
    fs::path essay = course.tree / "Assignments/A3 - Essay";
    EXPECT_FALSE(course.has("Assignments/A3"));
    for (const char* file : {"Sessions/s1.scoreharbour", "Sessions/s2.scoreharbour", "Sessions/shared.scoreharbour",
                             "Sessions/A3 Essay draft.scoreharbour", "Sessions/A3 - Essay - v004.scoreharbour",
                             "Exports/report.pdf", ".history/old 2024-01-01 000000.json"})
        EXPECT_TRUE(fs::exists(essay / file)) << file;
    EXPECT_EQ(contents_of(essay / "Sessions/clash.scoreharbour"), "the kept folder's version");
    EXPECT_FALSE(fs::exists(essay / "Thumbs.db"));
    EXPECT_FALSE(fs::exists(essay / "A3 Essay draft.scoreharbour"));
    // The count also shows what is absent: filling the blanks of the kept assignment.json leaves
    // no earlier copy of it in ".history", unlike taking in a newer description, which does so for
    // the poster below.
    auto history = history_of(essay);
    ASSERT_EQ(history.size(), 3u);  // the merged folder's assignment.json, the differing clash, its old history
    // A file set aside keeps its stem followed by a space, so the prefix identifies it without
    // fixing the rest of its name.
    EXPECT_EQ(std::count_if(history.begin(), history.end(), [](const auto& n) { return n.starts_with("clash "); }), 1);
    EXPECT_EQ(std::count_if(history.begin(), history.end(), [](const auto& n) { return n.starts_with("assignment "); }), 1);

    // The kept folder's blanks are filled from the merged one, never its values replaced.
    Json kept = ProjectTree::read_json(essay / "assignment.json");
    EXPECT_EQ(kept["description"], "From the bare folder");
    EXPECT_EQ(kept["category"], "Essays");
    EXPECT_EQ(kept["dueWeek"], "5");
    EXPECT_EQ(kept["gradingDetails"], "kept");

    // Stray descriptions: the newer one is taken in, both end in ".history".
    fs::path poster = course.tree / "Assignments/D4 - Poster";
    // Day 20 beats the saved file's day 10. Had the strays been applied without regard to age,
    // "Older" could have ended up here.
    EXPECT_EQ(ProjectTree::read_json(poster / "assignment.json")["assignmentDescription"], "<p>Newer</p>");
    EXPECT_EQ(history_of(poster).size(), 3u);  // both strays and the replaced assignment.json
    EXPECT_FALSE(fs::exists(poster / "poster newer.json"));
    EXPECT_FALSE(fs::exists(poster / "poster older.json"));
    // Other moves are in "placed" too, so this looks for the one pair of source and target and
    // requires it exactly once, wherever it stands in the list.
    EXPECT_EQ(std::count(report["placed"].begin(), report["placed"].end(),
                         Json::array({(poster / "poster newer.json").string(), (poster / "assignment.json").string()})),
              1);

    // Duplicate rubrics: the oldest stays. Loose files go to their folders; a PDF stays.
    EXPECT_TRUE(course.has("Rubrics/Lab.json"));
    EXPECT_FALSE(course.has("Rubrics/Lab (2).json"));
    EXPECT_FALSE(course.has("Rubrics/Lab copy.json"));
    EXPECT_EQ(history_of(course.tree / "Rubrics").size(), 2u);
    EXPECT_EQ(contents_of(course.tree / "Class Lists/Roster.xlsx"), "PK roster");
    EXPECT_TRUE(course.has("Handout.pdf"));
    EXPECT_TRUE(course.has("Assignments/B2 - Lab"));
    EXPECT_TRUE(course.has("Assignments/C1"));  // no name to give it

    // Planning after the first run must find nothing left to do. A result that the planner would
    // still want to change would make each later tidy move files again.
    Json plan = json_answer(run(course.host, "tidy_plan", {{"project", course.root()}}));
    EXPECT_EQ(plan["total"], 0) << plan;
    // Taken after the plan and before the second tidy, so the last comparison covers that second
    // run alone.
    auto before = entries_under(course.tree.root());
    Json again = json_answer(run(course.host, "tidy_project", {{"project", course.root()}}));
    // Comparing the whole object also fixes its keys: an additional "failed" entry would fail here
    // even with the six lists empty.
    EXPECT_EQ(again, (Json{{"placed", Json::array()}, {"already", Json::array()}, {"skipped", Json::array()},
                           {"errors", Json::array()}, {"merged", Json::array()}, {"kept", Json::array()}}));
    EXPECT_EQ(entries_under(course.tree.root()), before);
}

TEST(TidyProject, AStrayDescriptionOfTheSameCodeThatIsOlderIsOnlyKept) {
    Course course;
    Json saved = info("A", 3, "Essay");
    saved.update(testing::details("Essay", "A3", "<p>Saved</p>"));
    course.tree.json("Assignments/A3 - Essay/assignment.json", saved, long_ago + day_ms);
    // Same code as its folder and a day older than the saved description, so it is set aside
    // without touching assignment.json.
    fs::path stray = course.tree.json("Assignments/A3 - Essay/export.json", testing::details("Essay", "A3", "<p>Old</p>"), long_ago);
    // A description of another assignment is taken into that one, whatever its age.
    fs::path other = course.tree.json("Assignments/A3 - Essay/lab.json", testing::details("Lab", "B1"), long_ago);

    // Called without the host command, so the report arrives as a struct and its lists can be
    // compared as C++ values.
    ImportReport report = tidy_project_folder(course.tree.root());
    ASSERT_EQ(report.placed.size(), 1u);
    EXPECT_EQ(report.placed[0], (AssignmentMove{other.string(), course.at("Assignments/B1 - Lab/assignment.json")}));
    // The lab description counts here as well as in "placed": its content goes to B1 and the stray
    // file itself is set aside, as is export.json.
    EXPECT_EQ(report.kept.size(), 2u);
    EXPECT_EQ(ProjectTree::read_json(course.tree / "Assignments/A3 - Essay/assignment.json")["assignmentDescription"], "<p>Saved</p>");
    EXPECT_FALSE(fs::exists(stray));
    // The message is evaluated only when the expectation fails, so errors[0] is not read from an
    // empty list.
    EXPECT_TRUE(report.errors.empty()) << report.errors[0];
}

TEST(TidyProject, NeverEntersALinkToAFolder) {
    Course course;
    // The link targets lie in a separate tree and hold known content or nothing at all. A changed
    // note or a file appearing in the empty "Exports" would show that tidying had gone through a
    // link.
    fs::path outside_notes = course.outside.folder("Notes");
    course.outside.file("Notes/n.txt", "outside");
    fs::path outside_shared = course.outside.folder("Shared");
    course.outside.file("Shared/s.txt", "outside too");
    fs::path outside_exports = course.outside.folder("Exports");

    course.tree.json("Assignments/A3/assignment.json", info("A", 3, "Essay"));
    course.tree.link("Assignments/A3/Notes", outside_notes);   // free in the kept folder: moved as one entry
    course.tree.link("Assignments/A3/Shared", outside_shared); // taken there: left, so A3 stays
    course.tree.file("Assignments/A3/Exports/report.pdf", "%PDF");
    // "notes" and the link "Notes" differ only in case, so this setup relies on a file system that
    // tells them apart. On one that does not, the two entries would collide.
    course.tree.file("Assignments/A3/notes", "a file where the kept folder has a folder");
    course.tree.json("Assignments/A3 - Essay/assignment.json", info("A", 3, "Essay"));
    course.tree.folder("Assignments/A3 - Essay/Shared");
    course.tree.folder("Assignments/A3 - Essay/notes");
    course.tree.link("Assignments/A3 - Essay/Exports", outside_exports);  // never merged into
    course.tree.link("Assignments/A3 - Essay/Sessions", course.outside.folder("Sessions"));
    // Its proper place would be "Sessions", but in this folder that is a link leading outside, so
    // the draft has to stay where it is.
    fs::path draft = course.tree.file("Assignments/A3 - Essay/draft.scoreharbour", "draft");

    ImportReport report = tidy_project_folder(course.tree.root());

    fs::path merged = course.tree / "Assignments/A3", kept = course.tree / "Assignments/A3 - Essay";
    // The link itself was moved. A folder with a copy of n.txt in its place would fail this check.
    EXPECT_TRUE(fs::is_symlink(kept / "Notes"));
    EXPECT_EQ(contents_of(outside_notes / "n.txt"), "outside");
    EXPECT_EQ(contents_of(outside_shared / "s.txt"), "outside too");
    EXPECT_TRUE(fs::is_empty(outside_exports));
    EXPECT_TRUE(fs::is_empty(course.outside / "Sessions"));
    EXPECT_TRUE(fs::exists(merged / "Exports/report.pdf"));
    EXPECT_TRUE(fs::exists(draft));
    EXPECT_FALSE(fs::exists(merged / "notes"));  // the file went into the kept folder's ".history"
    EXPECT_EQ(report.kept.size(), 2u);           // it and A3's assignment.json

    // The order of the first two follows the folder listing.
    EXPECT_THAT(report.errors,
              ::testing::UnorderedElementsAreArray(std::vector<std::string>{
                  (merged / "Exports").string() + ": " + (kept / "Exports").string() +
                      " is not a folder of this project, so what is in it was left where it is",
                  (merged / "Shared").string() + ": is a link to a folder and " + (kept / "Shared").string() +
                      " already exists, so it was left where it is",
                  merged.string() + " could not be removed after merging (Directory not empty); what is left in it was not moved.",
                  draft.string() + ": " + (kept / "Sessions").string() +
                      " is a link to another place, so nothing was changed through it"}));
    // A3 still holds a link and a report, so it could not be removed, and a folder left standing
    // is not reported as merged.
    EXPECT_TRUE(report.merged.empty());
}

TEST(TidyProject, AFileCopiedButNotDeletedStaysInBothPlacesAndTheMergedFolderStays) {
    Course course;
    course.tree.json("Assignments/A3/assignment.json", info("A", 3, "Essay"));
    // Written before the mount, because nothing can be added to the folder once it is read-only.
    fs::path session = course.tree.file("Assignments/A3/Sessions/s1.scoreharbour", "one");
    course.tree.json("Assignments/A3 - Essay/assignment.json", info("A", 3, "Essay"));
    // Another file system, read-only: the move becomes a copy whose source cannot be deleted.
    auto mount = TestMount::read_only(course.tree / "Assignments/A3/Sessions");
    if (!mount) GTEST_SKIP() << "mounting is not allowed here";

    ImportReport report = tidy_project_folder(course.tree.root());

    fs::path merged = course.tree / "Assignments/A3";
    // Here the order is fixed: the file's failure comes first, and the folder that cannot be
    // removed because of it comes second.
    EXPECT_EQ(report.errors, (std::vector<std::string>{
                                 session.string() + ": Read-only file system",
                                 merged.string() + " could not be removed after merging (Directory not empty); "
                                                   "what is left in it was not moved."}));
    // When the delete fails, the finished copy is not undone. Two copies remain and neither
    // "placed" nor "merged" claims a completed move.
    EXPECT_EQ(contents_of(session), "one");
    EXPECT_EQ(contents_of(course.tree / "Assignments/A3 - Essay/Sessions/s1.scoreharbour"), "one");
    EXPECT_TRUE(report.placed.empty());
    EXPECT_TRUE(report.merged.empty());
    ASSERT_EQ(report.kept.size(), 1u);  // the merged folder's assignment.json, already set aside
    EXPECT_EQ(fs::path(report.kept[0]).parent_path(), course.tree / "Assignments/A3 - Essay/.history");
}

// The three calls share one target, so their order matters: the first creates it with "A", the
// second meets equal bytes and the third different ones. The fourth names a source that was not
// created, and its target is a path of its own.
TEST(MoveFileIntoPlace, MovesDeletesIdenticalOrKeepsAndReportsAMissingSource) {
    Course course;
    // Passed as the folder whose ".history" receives a file that cannot take its target's name.
    fs::path keeping = course.tree.folder("Assignments/A3 - Essay");
    fs::path to = keeping / "Sessions/a.scoreharbour";
    ImportReport report;
    move_file_into_place(course.tree.file("a.scoreharbour", "A"), to, keeping, report);  // the folder is made
    move_file_into_place(course.tree.file("b.scoreharbour", "A"), to, keeping, report);  // identical: deleted
    move_file_into_place(course.tree.file("c.scoreharbour", "C"), to, keeping, report);  // differs: kept
    fs::path missing = course.tree / "gone.scoreharbour";
    move_file_into_place(missing, keeping / "gone.scoreharbour", keeping, report);

    EXPECT_EQ(report.placed, (std::vector<AssignmentMove>{{course.at("a.scoreharbour"), to.string()}}));
    EXPECT_EQ(report.already, (std::vector<std::string>{course.at("b.scoreharbour")}));
    ASSERT_EQ(report.kept.size(), 1u);
    // The report gives the new path in ".history", not the source path, so the content can be read
    // back from it directly.
    EXPECT_EQ(contents_of(report.kept[0]), "C");
    EXPECT_EQ(fs::path(report.kept[0]).parent_path(), keeping / ".history");
    EXPECT_EQ(report.errors, (std::vector<std::string>{missing.string() + ": No such file or directory"}));
    // Neither the identical nor the differing file has overwritten what was placed first.
    EXPECT_EQ(contents_of(to), "A");
}

}  // namespace
}  // namespace scoreharbour
