/*
 * Checks how assignment records and folders under "Assignments" are kept in step: naming, finding,
 * listing, writing, summarising, creating, renaming and sorting them. A test that needs files
 * builds its own project tree, calls the function with real paths, then checks the returned value
 * and what is left on disk. The folder name comes from the record's letter, number and name, while
 * assignment.json holds the record itself, so several tests check both sides. Errors are compared
 * as full text, so changing a message means changing it here too. Where a test deletes or replaces
 * files, the later steps depend on that state, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "assignment_info_maker.h"
#include "assignments/assignment_folders.h"
#include "import_fixture.h"
#include "project/project_basics.h"
#include "project_tree.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using testing::contents_of;
using testing::make_info;
using testing::ProjectTree;

// Each test constructs its own project, so folders, links and deletions made in one test are not
// carried into another.
struct FoldersProject : testing::Course {
    fs::path assignments() const { return tree / "Assignments"; }
};

struct FolderNameCase {
    AssignmentInfo info;
    // Empty when nothing usable is left for a folder name, which is a different result from an
    // empty string.
    std::optional<std::string> expected;
};

class AssignmentFolderName : public ::testing::TestWithParam<FolderNameCase> {};

TEST_P(AssignmentFolderName, IsAUsableVisibleName) {
    EXPECT_EQ(assignment_folder_name(GetParam().info), GetParam().expected);
}

// Zero means no number and an empty letter means none, so letter A without a number gives "A -
// Essay" and number 3 without a letter gives "3 - Essay". The letter is upper-cased and the name
// trimmed. The colon and question mark are dropped from "Essay: part 1?". Leading dots, tildes and
// spaces go in any mixture: "~ . ~draft" becomes "draft", and "..." leaves nothing, so there is no
// name at all.
INSTANTIATE_TEST_SUITE_P(
    Names, AssignmentFolderName,
    ::testing::Values(FolderNameCase{make_info("b", 2, " Essay "), "B2 - Essay"},
                      FolderNameCase{make_info("A", 0, "Essay"), "A - Essay"},
                      FolderNameCase{make_info("", 3, "Essay"), "3 - Essay"},
                      FolderNameCase{make_info("A", 3, ""), "A3"},
                      FolderNameCase{make_info("", 0, "Essay"), "Essay"},
                      FolderNameCase{make_info("", 0, "   "), std::nullopt},
                      FolderNameCase{make_info("A", 3, "Essay: part 1?"), "A3 - Essay part 1"},
                      FolderNameCase{make_info("", 0, "...hidden"), "hidden"},
                      FolderNameCase{make_info("", 0, "~ . ~draft"), "draft"},
                      FolderNameCase{make_info("", 0, "..."), std::nullopt},
                      FolderNameCase{make_info(".", 0, "x"), "- x"}));  // ". - x" loses its lead

TEST(FindAssignmentFolder, AcceptsOnlyFoldersDirectlyInAssignments) {
    FoldersProject project;
    auto essay = project.tree.folder("Assignments/A3 - Essay");
    project.tree.file("Assignments/loose.json", "{}");
    project.tree.folder("Assignments/A3 - Essay/Sessions");
    auto root = project.tree.root();

    // The "." element checks that the location is judged by where the path leads. Path equality
    // compares element by element without normalising, so the check below would fail if the
    // function returned a tidied path.
    auto found = find_assignment_folder(root, root / "Assignments" / "." / "A3 - Essay");
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_EQ(*found, root / "Assignments" / "." / "A3 - Essay");  // as given

    // A file in the right place and a folder one level too deep get the same refusal; a path that
    // does not exist gets its own message.
    EXPECT_EQ(find_assignment_folder(root, root / "Assignments/loose.json").error(),
              (root / "Assignments/loose.json").string() + " is not an assignment of this project.");
    EXPECT_EQ(find_assignment_folder(root, essay / "Sessions").error(),
              (essay / "Sessions").string() + " is not an assignment of this project.");
    EXPECT_EQ(find_assignment_folder(root, root / "Assignments/Nope").error(),
              (root / "Assignments/Nope").string() + " was not found.");
    // The root is judged before the folder. The essay folder is not directly in this root's
    // Assignments either, yet the error names the root.
    EXPECT_EQ(find_assignment_folder(project.temp.path(), essay).error(),
              project.temp.path().string() + " is not a ScoreHarbour project folder.");

    // A link that leads out of the project is not one of its assignments.
    auto elsewhere = project.tree.folder("../Elsewhere");
    // The link sits directly in Assignments and points to a real folder, so its place and kind
    // cannot be what rules it out. The message names the link, not its target.
    auto link = project.tree.link("Assignments/Linked", elsewhere);
    EXPECT_EQ(find_assignment_folder(root, link).error(), link.string() + " is not an assignment of this project.");

    // This comes last because it removes what the checks above need. The essay path is now missing
    // too, but the absent Assignments folder is what gets reported.
    fs::remove_all(project.assignments());
    EXPECT_EQ(find_assignment_folder(root, essay).error(), "This project has no assignments yet.");
}

TEST(ListAssignmentFolders, SortedVisibleRealFolders) {
    FoldersProject project;
    // The names are created out of order, so the sorted result cannot come from creation order.
    // The dot and tilde names must not be listed.
    for (const char* name : {"B1 - Lab", "A2 - Essay", ".hidden", "~tmp", "a1 - lower"}) project.tree.folder(std::string("Assignments/") + name);
    project.tree.file("Assignments/file.json", "{}");
    // The target lies inside the project here, so the link is left out for being a link and not
    // for leading elsewhere.
    project.tree.link("Assignments/Z link", project.tree.folder("Elsewhere"));
    auto listed = list_assignment_folders(project.tree.root());
    std::vector<std::string> names;
    for (const auto& path : listed) names.push_back(path.filename().string());
    // Names sort by character code, so capitals come before small letters: "B1 - Lab" precedes "a1
    // - lower".
    EXPECT_EQ(names, (std::vector<std::string>{"A2 - Essay", "B1 - Lab", "a1 - lower"}));
    // A root that does not exist gives an empty list and no error.
    EXPECT_TRUE(list_assignment_folders(project.temp.path() / "none").empty());
}

TEST(WriteAssignmentFile, OverlaysFileThenDetailsThenInfoAndApp) {
    FoldersProject project;
    auto folder = project.tree.folder("Assignments/A1 - Essay");
    project.tree.json("Assignments/A1 - Essay/assignment.json",
                      {{"foreign", 1}, {"assignmentTitle", "Old"}, {"letter", "Z"}, {"app", "Other"}});
    // The keys overlap on purpose. "assignmentTitle" must replace the file's value, "name" must
    // lose to the info, and "app" must lose to the fixed application name, while "foreign" exists
    // in the old file alone and must survive.
    Json details = {{"assignmentTitle", "New"}, {"clos", Json::array()}, {"name", "from details"}, {"app", "x"}};
    ASSERT_TRUE(write_assignment_file(folder, make_info("a", 1, "Essay"), &details).ok());
    auto written = contents_of(folder / "assignment.json");
    Json object = Json::parse(written);
    EXPECT_EQ(object["foreign"], 1);
    EXPECT_EQ(object["assignmentTitle"], "New");
    EXPECT_EQ(object["clos"], Json::array());
    EXPECT_EQ(object["name"], "Essay");  // info wins over details
    // The letter is stored as given. Upper-casing belongs to the folder name and not to the file.
    EXPECT_EQ(object["letter"], "a");
    EXPECT_EQ(object["app"], "ScoreHarbour");
    // Comparing the raw text with the dump fixes the two-space indent and the absence of a
    // trailing newline, which comparing parsed objects would miss.
    EXPECT_EQ(written, object.dump(2));  // pretty, sorted keys

    // Anything but an object is replaced by a fresh one.
    project.tree.file("Assignments/A1 - Essay/assignment.json", "[1,2]");
    ASSERT_TRUE(write_assignment_file(folder, make_info("A", 1, "Essay"), &details).ok());
    object = ProjectTree::read_json(folder / "assignment.json");
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    // Nine keys: "app", the six info keys and the two that come from the details alone. "foreign"
    // is gone, because there was no object to overlay.
    EXPECT_EQ(keys, (std::vector<std::string>{"app", "assignmentTitle", "category", "clos", "description", "letter",
                                              "name", "number", "order"}));
}

// An assignment.json that cannot be built on is replaced by a fresh object,
// but what it held is kept in ".history" first.
// The contents are made when the case runs: every test process registers
// every case, and the large one would be built and copied in each of them.
struct ReplacedFileCase {
    // Becomes part of the test's name, so it must be unique within the suite and use characters
    // GoogleTest accepts in names.
    std::string label;
    // A plain function pointer, which the lambdas in the list can convert to because they capture
    // nothing.
    std::optional<std::string> (*contents)();  // nothing: no file at all
    // Whether exactly one history entry is expected; otherwise there must be none.
    bool kept;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the struct's
// raw bytes.
void PrintTo(const ReplacedFileCase& item, std::ostream* out) { *out << item.label; }

class WriteOverUnusableFile : public ::testing::TestWithParam<ReplacedFileCase> {};

TEST_P(WriteOverUnusableFile, KeepsWhatItReplaces) {
    FoldersProject project;
    auto folder = project.tree.folder("Assignments/A1 - Essay");
    // Built once and held, since the same text is written to disk first and compared with the kept
    // copy at the end.
    const std::optional<std::string> contents = GetParam().contents();
    if (contents) project.tree.file("Assignments/A1 - Essay/assignment.json", *contents);
    Json details = {{"assignmentTitle", "A1 - Essay"}};
    // The write must succeed even over content it cannot use; the old file is no reason to fail.
    ASSERT_TRUE(write_assignment_file(folder, make_info("A", 1, "Essay"), &details).ok());

    Json object = ProjectTree::read_json(folder / "assignment.json");
    EXPECT_EQ(object["assignmentTitle"], "A1 - Essay");
    EXPECT_EQ(object["name"], "Essay");
    auto history = testing::history_of(folder);
    // Stops the test on a wrong count, because history[0] is read next.
    ASSERT_EQ(history.size(), GetParam().kept ? 1u : 0u);
    if (GetParam().kept) {
        EXPECT_EQ(contents_of(folder / ".history" / history[0]), *contents);
    }
}

// The damaged case has a comma before its closing brace, so it does not parse; "[1,2]" parses but
// is not an object. An empty file and a missing one both expect no history entry, since neither
// holds anything to keep.
INSTANTIATE_TEST_SUITE_P(
    Files, WriteOverUnusableFile,
    ::testing::Values(
        // Details the app saved itself, with pictures in the description: too large to be read back.
        ReplacedFileCase{"TooLargeToRead",
                         []() -> std::optional<std::string> {
                             // The padding alone is as long as the limit, so the text around it
                             // pushes the file over, whatever the limit is. The text is otherwise
                             // a valid object, so size is the one thing that makes it unusable.
                             return R"({"assignmentTitle":"A1 - Essay","keep":1,"assignmentDescription":"<img src=\"data:image/png;base64,)" +
                                    std::string(max_inspected_file_size, 'A') + R"(\">"})";
                         },
                         true},
        ReplacedFileCase{"DamagedByHand",
                         []() -> std::optional<std::string> { return R"({"assignmentTitle": "A1 - Essay", "clos": [],})"; },
                         true},
        ReplacedFileCase{"NotAnObject", []() -> std::optional<std::string> { return "[1,2]"; }, true},
        ReplacedFileCase{"Empty", []() -> std::optional<std::string> { return std::string(); }, false},
        ReplacedFileCase{"Missing", []() -> std::optional<std::string> { return std::nullopt; }, false}),
    [](const auto& info) { return info.param.label; });

TEST(ReadAssignmentSummary, SettlesInfoFromFileDetailsOrFolderName) {
    FoldersProject project;
    // With no assignment.json, the folder name is split into letter, number and name, and the
    // saved time stays zero.
    auto plain = read_assignment_summary(project.tree.folder("Assignments/A3 - Essay"));
    EXPECT_EQ(plain.info, make_info("A", 3, "Essay"));
    EXPECT_EQ(plain.details_saved, 0u);
    EXPECT_FALSE(plain.details);
    EXPECT_FALSE(plain.rubric);
    EXPECT_EQ(plain.folder, "A3 - Essay");

    // A folder name without a code leaves the letter empty, unlike info_from_details, which falls
    // back to "A".
    EXPECT_EQ(read_assignment_summary(project.tree.folder("Assignments/Essay")).info, make_info("", 0, "Essay"));

    std::string long_description = "<p>" + std::string(300, 'd') + "</p>";
    // The last argument is the file's time, which must come back as details_saved. The folder is
    // called just "Lab", so letter B and number 1 can only come from the title in the file.
    auto lab = project.tree.json("Assignments/Lab/assignment.json",
                                 {{"assignmentTitle", "B1 - Lab report"}, {"assignmentDescription", long_description}},
                                 1700000000123);
    project.tree.file("Assignments/Lab/rubric.json", "{}");
    auto summary = read_assignment_summary(lab.parent_path());
    EXPECT_EQ(summary.info.letter, "B");
    EXPECT_EQ(summary.info.number, 1u);
    EXPECT_EQ(summary.info.name, "Lab report");
    // The tags are stripped before the text is cut: 300 characters become the first 237 plus an
    // ellipsis.
    EXPECT_EQ(summary.info.description, std::string(237, 'd') + "\u2026");
    ASSERT_TRUE(summary.details);
    EXPECT_EQ((*summary.details)["assignmentTitle"], "B1 - Lab report");
    EXPECT_EQ(summary.details_saved, 1700000000123u);
    // The rubric is reported as a full path, while the summary's folder is a bare name.
    EXPECT_EQ(summary.rubric, (lab.parent_path() / "rubric.json").string());

    // Info keys in the file win once a letter or name is set; an empty name is filled from the details.
    project.tree.json("Assignments/Mixed/assignment.json",
                      {{"assignmentTitle", "C2 - Poster"}, {"letter", "C"}, {"number", 2}, {"category", "Art"}});
    // The file sets a letter but no name, so the name comes from "C2 - Poster" with the code
    // removed, giving "Poster".
    auto mixed = read_assignment_summary(project.tree / "Assignments/Mixed");
    EXPECT_EQ(mixed.info.name, "Poster");
    EXPECT_EQ(mixed.info.category, "Art");
}

TEST(ReadAssignmentSummary, ListsSessionsByVersionThenTimeAndExportsByTime) {
    FoldersProject project;
    ProjectTree& tree = project.tree;
    // The trailing number is the file's time. This version and class list sit inside "session",
    // while the next file has its fields at the top level; both layouts must be read.
    tree.json("Assignments/A1 - Quiz/Sessions/a.scoreharbour",
              {{"format", "x"}, {"session", {{"sessionVersion", 2}, {"classList", {{"students", {1, 2, 3}}}}}}}, 5000);
    tree.json("Assignments/A1 - Quiz/Sessions/b.scoreharbour", {{"sessionVersion", "010"}, {"finalGrades", {{"s1", 1}}}},
              1000);
    // The content cannot be parsed, so the version has to come from "v3" in the file name, and the
    // session is still listed.
    tree.file("Assignments/A1 - Quiz/Sessions/A1 - Quiz - v3.scoreharbour", "not json", 3000);
    tree.json("Assignments/A1 - Quiz/Sessions/plus.scoreharbour", {{"sessionVersion", "+3"}}, 4000);
    // A session directly in the assignment folder counts as well, unlike assignment.json beside
    // it. Having no version puts it last, although its time is the newest.
    tree.json("Assignments/A1 - Quiz/none.json", {{"rubric", Json::object()}, {"classList", nullptr}}, 9000);
    tree.json("Assignments/A1 - Quiz/assignment.json", {{"letter", "A"}, {"number", 1}, {"name", "Quiz"}});
    tree.file("Assignments/A1 - Quiz/Sessions/notes.txt", "x");
    tree.file("Assignments/A1 - Quiz/Exports/old.html", "x", 1000);
    tree.file("Assignments/A1 - Quiz/Exports/new.pdf", "x", 8000);

    auto summary = read_assignment_summary(tree / "Assignments/A1 - Quiz");
    std::vector<std::string> order;
    for (const auto& session : summary.sessions) order.push_back(session.file.file_name);
    // 010; then +3 and v3 (003) by time; then 002; then the one without a version.
    EXPECT_EQ(order, (std::vector<std::string>{"b.scoreharbour", "plus.scoreharbour", "A1 - Quiz - v3.scoreharbour",
                                               "a.scoreharbour", "none.json"}));
    EXPECT_EQ(summary.sessions[0].graded, 1u);
    EXPECT_EQ(summary.sessions[0].students, std::nullopt);
    // Versions are padded to three digits, so the number 2 reads as "002".
    EXPECT_EQ(summary.sessions[3].version, "002");
    EXPECT_EQ(summary.sessions[3].students, 3u);
    // Folders are given relative to the project root with forward slashes.
    EXPECT_EQ(summary.sessions[3].file.folder, "Assignments/A1 - Quiz/Sessions");
    EXPECT_EQ(summary.sessions[4].file.folder, "Assignments/A1 - Quiz");
    EXPECT_EQ(summary.sessions[4].version, std::nullopt);
    ASSERT_EQ(summary.exports.size(), 2u);
    EXPECT_EQ(summary.exports[0].file_name, "new.pdf");
    EXPECT_EQ(summary.exports[0].folder, "Assignments/A1 - Quiz/Exports");
    // The newest time among sessions and exports: none.json at 9000 beats new.pdf at 8000.
    EXPECT_EQ(summary.modified, 9000u);
}

TEST(CreateAssignmentFolder, ReusesAFolderWithTheSameNameCodeOrTitle) {
    FoldersProject project;
    auto root = project.tree.root();
    project.tree.json("Assignments/A3 - Old title/assignment.json", {{"letter", "A"}, {"number", 3}, {"name", "Old title"}});
    project.tree.json("Assignments/A - Essay/assignment.json", {{"letter", "A"}, {"name", "Essay"}});
    project.tree.folder("Assignments/Poster");

    // Two folders could match: one shares the code A3, the other the name "Essay". The code wins,
    // letter case is ignored, and the existing file keeps its old name.
    auto same_code = create_assignment_folder(root, make_info("a", 3, "Essay"));
    ASSERT_TRUE(same_code.ok()) << same_code.error();
    EXPECT_EQ(same_code->filename(), "A3 - Old title");
    EXPECT_EQ(ProjectTree::read_json(*same_code / "assignment.json")["name"], "Old title");
    EXPECT_TRUE(fs::is_directory(*same_code / "Sessions"));

    // Without a number there is no code to compare, so the title decides after trimming and
    // ignoring case. The different letter does not prevent the match.
    auto same_name = create_assignment_folder(root, make_info("B", 0, " ESSAY "));
    ASSERT_TRUE(same_name.ok());
    EXPECT_EQ(same_name->filename(), "A - Essay");
    EXPECT_TRUE(fs::is_directory(*same_name / "Exports"));
    EXPECT_EQ(ProjectTree::read_json(*same_name / "assignment.json")["letter"], "A");  // left as it was

    // A folder found by its name but without assignment.json gets one from the info asked for.
    auto by_folder = create_assignment_folder(root, make_info("", 0, "poster"));
    ASSERT_TRUE(by_folder.ok());
    EXPECT_EQ(by_folder->filename(), "Poster");
    EXPECT_EQ(ProjectTree::read_json(*by_folder / "assignment.json")["name"], "poster");

    auto fresh = create_assignment_folder(root, make_info("c", 1, "Lab"));
    ASSERT_TRUE(fresh.ok());
    // The folder shows the letter as "C", while the new file below keeps the "c" that was asked
    // for.
    EXPECT_EQ(*fresh, root / "Assignments" / "C1 - Lab");
    Json written = ProjectTree::read_json(*fresh / "assignment.json");
    EXPECT_EQ(written, Json::parse(R"({"app":"ScoreHarbour","category":"","description":"","letter":"c",
                                       "name":"Lab","number":1,"order":0})"));

    EXPECT_EQ(create_assignment_folder(root, make_info("", 0, "  ")).error(), "The assignment needs a name.");
}

// Folds the three outcomes into one string so a single comparison covers them: an error, a new
// name, or success with nothing renamed.
std::string renamed_name(const Result<std::optional<fs::path>>& renamed) {
    if (!renamed.ok()) return "error: " + renamed.error();
    return *renamed ? (*renamed)->filename().string() : "(none)";
}

TEST(RenameAssignmentFolder, FollowsTheInfoUnlessTheNameIsTakenOrUnusable) {
    FoldersProject project;
    ProjectTree& tree = project.tree;
    // ASSERT_TRUE needs a function returning void, as this lambda does; a failure leaves the
    // lambda and not the test.
    auto write_info = [&](const std::string& folder, const AssignmentInfo& info) {
        tree.folder("Assignments/" + folder);
        ASSERT_TRUE(write_assignment_file(tree / ("Assignments/" + folder), info).ok());
    };
    write_info("old", make_info("A", 4, "Essay"));
    write_info("A3 - Essay", make_info("A", 3, "Essay"));
    write_info("taken", make_info("B", 1, "Lab"));
    // The info in this folder does not match its name, which shows that a name counts as taken
    // whatever the folder there holds.
    write_info("B1 - Lab", make_info("Z", 9, "Other"));
    write_info("code only", make_info("C", 1, "  "));

    EXPECT_EQ(renamed_name(rename_assignment_folder(tree / "Assignments/old")), "A4 - Essay");
    EXPECT_TRUE(fs::is_directory(tree / "Assignments/A4 - Essay/"));
    EXPECT_EQ(renamed_name(rename_assignment_folder(tree / "Assignments/A3 - Essay")), "(none)");
    EXPECT_EQ(renamed_name(rename_assignment_folder(tree / "Assignments/taken")), "(none)");
    EXPECT_TRUE(fs::is_directory(tree / "Assignments/taken"));
    // A code with a blank title could still form the name "C1", but the folder is left alone.
    EXPECT_EQ(renamed_name(rename_assignment_folder(tree / "Assignments/code only")), "(none)");
}

TEST(RenameAssignmentFolder, ChangesLetterCaseWithoutLeavingAnInterimFolder) {
    FoldersProject project;
    ProjectTree& tree = project.tree;
    tree.folder("Assignments/a3 - essay");
    ASSERT_TRUE(write_assignment_file(tree / "Assignments/a3 - essay", make_info("A", 3, "Essay")).ok());
    // With the trailing slash, the path's own filename() is empty, so the function has to work out
    // the last real element itself.
    auto renamed = rename_assignment_folder(tree / "Assignments/a3 - essay/");
    EXPECT_EQ(renamed_name(renamed), "A3 - Essay");
    EXPECT_FALSE(fs::exists(tree / "Assignments/a3 - essay"));

    // With another folder holding the new spelling, nothing is renamed.
    tree.folder("Assignments/b1 - lab");
    // Both spellings can exist side by side only on a file system that tells letter case apart.
    tree.folder("Assignments/B1 - Lab");
    ASSERT_TRUE(write_assignment_file(tree / "Assignments/b1 - lab", make_info("B", 1, "Lab")).ok());
    EXPECT_EQ(renamed_name(rename_assignment_folder(tree / "Assignments/b1 - lab")), "(none)");
    // A change of case goes through an interim name containing ".renaming". Neither the rename
    // that succeeded nor the one that was declined may leave such a folder behind.
    for (const auto& entry : fs::directory_iterator(project.assignments()))
        EXPECT_EQ(entry.path().string().find(".renaming"), std::string::npos) << entry.path();
}

TEST(CompareAssignmentSummaries, SetOrdersFirstThenLetterNumberFolder) {
    auto summary = [](std::uint32_t order, std::string letter, std::uint32_t number, std::string folder) {
        AssignmentSummary s;
        s.info = make_info(std::move(letter), number, "");
        s.info.order = order;
        s.folder = std::move(folder);
        return s;
    };
    std::vector<AssignmentSummary> list = {summary(2, "A", 1, "two"), summary(0, "B", 1, "b1"),
                                           summary(1, "Z", 9, "one"), summary(0, "A", 2, "Zeta"),
                                           summary(0, "A", 2, "alpha"), summary(0, "A", 10, "a10")};
    // Order 0 means unset and sorts after the set orders, so "one" (1) and "two" (2) lead. The
    // rest go by letter, then by number as a value, so 2 precedes 10. The two A2 entries fall to
    // the folder name without regard to case, which puts "alpha" before "Zeta".
    std::stable_sort(list.begin(), list.end(), compare_assignment_summaries);
    std::vector<std::string> folders;
    for (const auto& s : list) folders.push_back(s.folder);
    EXPECT_EQ(folders, (std::vector<std::string>{"one", "two", "alpha", "Zeta", "a10", "b1"}));
}

}  // namespace
}  // namespace scoreharbour
