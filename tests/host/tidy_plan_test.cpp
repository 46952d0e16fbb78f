/*
 * Builds small projects on disk and checks what a tidy would do to them: which assignment folders
 * share a code and should merge, which get a fuller name, and which files are loose, stray or
 * duplicate. Course supplies the project, and each test adds the folders and files it needs. Some
 * tests go through the tidy_plan command, others call build_tidy_plan or a single finder directly.
 * The plan is only read here, never carried out.
 */
#include <gtest/gtest.h>

#include "import_fixture.h"
#include "tidy/tidy_plan.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using namespace scoreharbour::testing;

// The contents of an assignment.json. An empty letter still gives a code if the number is set;
// with number 0 as well the folder has no code and joins no group.
Json info_file(const std::string& letter, int number, const std::string& name = "") {
    return {{"letter", letter}, {"number", number}, {"name", name}};
}

TEST(TidyPlan, AnEmptyProjectPlansNothing) {
    Course course;
    // Without this folder the plan must still succeed and count no duplicate rubrics.
    fs::remove_all(course.tree / "Rubrics");
    Json plan = json_answer(run(course.host, "tidy_plan", {{"project", course.root()}}));
    // Each key is present even when there is nothing to do, with zeros and empty lists rather than
    // gaps.
    EXPECT_EQ(plan, Json::parse(R"({"loose":0,"duplicates":[],"stray":0,"duplicateRubrics":0,"renames":[],"total":0})"));

    // The temporary folder exists but is no project, so the refusal is about what it holds, not
    // about a missing path.
    auto refused = run(course.host, "tidy_plan", {{"project", course.temp.path().string()}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), course.temp.path().string() + " is not a ScoreHarbour project folder.");
}

// Two or three folders of one code: which stays and in which order the others merge.
struct KeepCase {
    std::string label;
    std::vector<std::pair<std::string, int>> folders;  // name, sessions (a name ending "+" has details)
    std::string keep;
    // The order is compared too, since it says which folder merges first.
    std::vector<std::string> merge;
};

void PrintTo(const KeepCase& item, std::ostream* out) { *out << item.label; }

class DuplicateKeep : public ::testing::TestWithParam<KeepCase> {};

TEST_P(DuplicateKeep, KeepsFullNameThenDetailsThenSessionsThenName) {
    Course course;
    for (auto [name, sessions] : GetParam().folders) {
        bool with_details = name.ends_with("+");
        // The "+" is only a mark in the table and must go before the folder is made. The name is a
        // copy, so the parameter keeps its mark.
        if (with_details) name.pop_back();
        Json file = info_file("A", 3);
        // Adds the details to the letter and number already there, so the folder still belongs to
        // A3.
        if (with_details) file.update(testing::details("Essay", "A3"));
        course.tree.json("Assignments/" + name + "/assignment.json", file);
        for (int i = 0; i < sessions; ++i)
            course.tree.file("Assignments/" + name + "/Sessions/s" + std::to_string(i) + ".scoreharbour", "{}");
    }
    auto groups = group_duplicate_assignments(course.tree.root());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].code, "A3");
    EXPECT_EQ(folder_name_text(groups[0].keep), GetParam().keep);
    std::vector<std::string> merged;
    for (const auto& folder : groups[0].merge) merged.push_back(folder_name_text(folder));
    EXPECT_EQ(merged, GetParam().merge);
}

// Each case sets one rule against the next: "A3 - Essay" without sessions beats a bare "A3" with
// two, and details beat three sessions. With 2, 1 and 0 sessions, C stays, then B and A merge in
// that order. The labels become test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, DuplicateKeep,
    ::testing::Values(KeepCase{"FullNameBeatsSessions", {{"A3", 2}, {"A3 - Essay", 0}}, "A3 - Essay", {"A3"}},
                      KeepCase{"NameDecidesLast", {{"A3 - Essay draft", 0}, {"A3 - Essay", 0}}, "A3 - Essay", {"A3 - Essay draft"}},
                      KeepCase{"DetailsBeforeSessions", {{"A3 - One", 3}, {"A3 - Two+", 0}}, "A3 - Two", {"A3 - One"}},
                      KeepCase{"MoreSessionsFirst", {{"A3 - B", 1}, {"A3 - A", 0}, {"A3 - C", 2}}, "A3 - C", {"A3 - B", "A3 - A"}}),
    [](const auto& info) { return info.param.label; });

TEST(TidyPlan, GroupsByCodeInCodeOrderAndRenamesBareCodes) {
    Course course;
    for (const auto& [name, letter, number] : std::vector<std::tuple<std::string, std::string, int>>{
             {"B1 - x", "B", 1}, {"B1 - y", "B", 1}, {"A10 - x", "A", 10}, {"A10 - y", "A", 10},
             {"A2 - x", "A", 2}, {"A2 - y", "a", 2}, {"Essay three", " a ", 3}, {"Third", "", 3},
             {"Reading notes", "", 0}, {"Reading notes 2", "", 0}})
        course.tree.json("Assignments/" + name + "/assignment.json", info_file(letter, number, "Named"));
    course.tree.json("Assignments/C5/assignment.json", info_file("C", 5, "Poster"));  // renamed
    course.tree.folder("Assignments/C6");                                             // no name: stays
    course.tree.folder("Assignments/C7 (2)");                                         // renamed to its code
    course.tree.json("Assignments/D1/assignment.json", info_file("D", 1, "Lab"));     // the new name is taken
    course.tree.folder("Assignments/D1 - Lab");  // read from its name: D1 too, so D1 is merged, never renamed
    course.tree.json("Assignments/E1/assignment.json", info_file("E", 1, "Quiz"));
    course.tree.file("Assignments/E1 - Quiz", "a file takes the name");

    TidyPlan plan = build_tidy_plan(course.tree.root());
    std::vector<std::string> codes;
    for (const auto& group : plan.duplicates) codes.push_back(group.code);
    // Ordered by letter and then by number as a number, so A10 follows A3; sorted as text it would
    // come first. The two "Reading notes" folders have no code and do not appear.
    EXPECT_EQ(codes, (std::vector<std::string>{"A2", "A3", "A10", "B1", "D1"}));
    EXPECT_EQ(plan.duplicates[1].merge.size(), 1u);  // "a" and " a " and an empty letter share A3
    // E1 is missing because a plain file already has the name "E1 - Quiz"; a file blocks a rename
    // just as a folder does.
    EXPECT_EQ(plan.renames, (std::vector<std::pair<std::string, std::string>>{{"C5", "C5 - Poster"}, {"C7 (2)", "C7"}}));
    // Five groups with one folder each to merge, and two renames.
    EXPECT_EQ(plan.total(), 5u + 2u);
    Json json = tidy_plan_json(plan);
    EXPECT_EQ(json["duplicates"][4], (Json{{"code", "D1"}, {"keep", "D1 - Lab"}, {"merge", {"D1"}}}));
    EXPECT_EQ(json["total"], 7);
}

TEST(TidyPlan, CountsLooseStrayAndDuplicateFiles) {
    Course course;
    course.tree.file("Roster.xlsx", "PK");
    course.tree.file("A3 - Essay - v001.scoreharbour", "{}");
    course.tree.json("Fall.json", testing::gradebook());
    course.tree.file("Handout.pdf", "%PDF");       // not loose
    course.tree.file("Sessions/old.scoreharbour", "{}");
    course.tree.file("Sessions/readme.txt", "x");  // not a session
    course.tree.json("Assignments/A3 - Essay/assignment.json", info_file("A", 3, "Essay"));
    course.tree.json("Assignments/A3 - Essay/rubric.json", testing::rubric("Essay"));
    course.tree.file("Assignments/A3 - Essay/A3 Essay.scoreharbour", "{}");           // stray
    course.tree.json("Assignments/A3 - Essay/exported.json", testing::details("Essay")); // stray
    course.tree.file("Assignments/A3 - Essay/Thumbs.db", "x");
    course.tree.file("Assignments/A3 - Essay/brief.docx", "PK");

    // Three identical rubrics count as two; the oldest stays. Equal times: the shorter name stays.
    std::string same = testing::rubric("Lab").dump();
    // The last argument is the file's time, which decides the copy that stays: a.json with 1000 is
    // the oldest of the three.
    course.tree.file("Rubrics/b.json", same, 3000);
    course.tree.file("Rubrics/a.json", same, 1000);
    course.tree.file("Rubrics/c.JSON", same, 2000);
    // Same contents and the earliest time, but not a .json name, so it neither counts as a copy
    // nor becomes the one that stays. The capitals in c.JSON make no difference.
    course.tree.file("Rubrics/notes.txt", same, 500);
    course.tree.file("Rubrics/Essay (2).json", "{\"x\":1}", 5000);
    course.tree.file("Rubrics/Essay.json", "{\"x\":1}", 5000);

    TidyPlan plan = build_tidy_plan(course.tree.root());
    // The three marked by their place in the project folder, Roster.xlsx, the session and
    // Fall.json, plus the session in the top Sessions folder.
    EXPECT_EQ(plan.loose, 4u);
    EXPECT_EQ(plan.stray, 2u);
    // Two of the three "Lab" copies and one of the two "Essay" files.
    EXPECT_EQ(plan.duplicate_rubrics, 3u);
    auto duplicates = find_duplicate_rubrics(course.tree.root());
    std::vector<std::string> names;
    for (const auto& file : duplicates) names.push_back(file.filename().string());
    // Among the surplus "Lab" copies the older comes first, 2000 before 3000.
    EXPECT_EQ(names, (std::vector<std::string>{"c.JSON", "b.json", "Essay (2).json"}));
    EXPECT_EQ(find_loose_project_files(course.tree.root()).back(), course.tree / "Sessions/old.scoreharbour");
}

TEST(TidyPlan, NeverListsFilesBehindALinkedTypedFolder) {
    Course course;
    // Frees the name so that a link can take its place.
    fs::remove_all(course.tree / "Rubrics");
    fs::path elsewhere = course.outside.folder("Rubrics");
    // The two rubrics are identical and the session would be loose, so following either link would
    // make one of the lists non-empty.
    course.outside.file("Rubrics/a.json", "{}");
    course.outside.file("Rubrics/b.json", "{}");
    course.outside.file("Sessions/s.scoreharbour", "{}");
    course.tree.link("Rubrics", elsewhere);
    course.tree.link("Sessions", course.outside / "Sessions");
    EXPECT_TRUE(find_duplicate_rubrics(course.tree.root()).empty());
    EXPECT_TRUE(find_loose_project_files(course.tree.root()).empty());
}

TEST(IsSystemFile, ThreeNamesInAnyCase) {
    EXPECT_TRUE(is_system_file("/p/Thumbs.DB"));
    EXPECT_TRUE(is_system_file("/p/.DS_Store"));
    EXPECT_TRUE(is_system_file("desktop.ini"));
    // The whole name has to match; starting with a system name is not enough.
    EXPECT_FALSE(is_system_file("/p/thumbs.db.txt"));
    // A path ending in a slash has an empty file name.
    EXPECT_FALSE(is_system_file("/p/"));
    // A name that is not valid UTF-8 must simply answer false.
    EXPECT_FALSE(is_system_file("/p/\xff.ini"));
}

}  // namespace
}  // namespace scoreharbour
