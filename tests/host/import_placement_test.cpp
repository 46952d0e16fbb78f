/*
 * Exercises the import of single files into a course project: which folder each kind lands in,
 * what happens when its place is taken, and what is left after a failure. Tests call
 * import_file_into_project with a report that gathers the outcome, file by file, in lists such as
 * placed, already, skipped and errors, then compare the report with the disk. Copy mode leaves the
 * source alone, while move mode takes files from within the project and removes a source once its
 * contents are in place. Later tests fill a small mounted disk to break copies part way, and run
 * the whole command with its file dialog.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "import_fixture.h"
#include "project/import.h"
#include "test_mount.h"
#include "tidy/tidy.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using namespace scoreharbour::testing;

// One outside file imported by copy: where it lands, or which list names it.
struct PlacementCase {
    // Also serves as the GoogleTest case name, so it must be unique and made of letters and
    // digits.
    std::string label;
    std::string file_name;
    std::string contents;
    std::string expected;  // the placed file relative to the project, or "<list>: <entry>"
};

// Failing cases print the short label instead of the whole file contents.
void PrintTo(const PlacementCase& item, std::ostream* out) { *out << item.label; }

class ImportPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Folds the report into one string, so a single comparison checks both where the file went and
// that no other list mentions it.
TEST_P(ImportPlacement, PutsEachKindWhereItBelongs) {
    Course course;
    const auto& item = GetParam();
    fs::path file = course.outside.file(item.file_name, item.contents);
    ImportReport report;
    import_file_into_project(course.tree.root(), file, TransferMode::Copy, report);

    std::string outcome;
    // Anything but exactly one placed file leaves the string without a path, and the comparison
    // then fails for a case that expects one.
    if (report.placed.size() == 1)
        outcome = fs::path(report.placed[0].second).lexically_relative(course.tree.root()).string();
    // Entries of every list here are appended, so an unexpected error beside a correct placement
    // also breaks the match.
    for (const auto& [list, entries] : {std::pair{"skipped", report.skipped}, std::pair{"errors", report.errors},
                                        std::pair{"already", report.already}})
        for (const auto& entry : entries) outcome += std::string(list) + ": " + entry;
    std::string expected = item.expected;
    // The source's path is known only at run time, so the table writes "{file}", 6 characters,
    // where it belongs.
    if (auto at = expected.find("{file}"); at != std::string::npos) expected.replace(at, 6, file.string());
    EXPECT_EQ(outcome, expected);
    EXPECT_TRUE(fs::exists(file)) << "copy mode never moves the source";
}

// Extensions match in any case: "Roster.XLSX" is a class list, and "broken.JSON" is parsed as
// JSON. A session's contents outrank its file name: "B2 - Lab - v003.json" that says C4 Poster
// goes to "C4 - Poster" under its old file name. With no assignment inside, the name decides, and
// if that fails too the file is an error, not merely skipped. A title of blanks does not count as
// assignment details.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ImportPlacement,
    ::testing::Values(
        PlacementCase{"Rubric", "Essay rubric.json", testing::rubric("Essay").dump(), "Rubrics/Essay rubric.json"},
        PlacementCase{"ClassList", "Roster.XLSX", "PK", "Class Lists/Roster.XLSX"},
        PlacementCase{"Gradebook", "Fall.json", testing::gradebook().dump(), "Gradebooks/Fall.json"},
        PlacementCase{"Pdf", "Notes.pdf", "%PDF", "Exports/Notes.pdf"},
        PlacementCase{"Text", "notes.txt", "hi", "skipped: notes.txt: not a ScoreHarbour file"},
        PlacementCase{"UnknownJson", "data.json", "{\"a\":1}",
                      "skipped: data.json: JSON, but not a session, rubric, gradebook or assignment ScoreHarbour can read"},
        PlacementCase{"BrokenJsonInCapitals", "broken.JSON", "{",
                      "skipped: broken.JSON: is not valid JSON (syntax error at line 1, column 1: "
                      "unexpected end of input; expected string literal)"},
        // The reader stops inside the "é"; none of its bytes may reach the list.
        PlacementCase{"CharacterCutByTheFault", "cut.json", "{\"a\": \xC3\xA9}",
                      "skipped: cut.json: is not valid JSON (syntax error at line 1, column 7: invalid literal)"},
        PlacementCase{"SessionByFileName", "B2 - Lab - v003.scoreharbour", testing::anonymous_session().dump(),
                      "Assignments/B2 - Lab/Sessions/B2 - Lab - v003.scoreharbour"},
        PlacementCase{"SessionContentsWin", "B2 - Lab - v003.json", testing::session("C", 4, "Poster").dump(),
                      "Assignments/C4 - Poster/Sessions/B2 - Lab - v003.json"},
        PlacementCase{"SessionOfNoAssignment", "graded.scoreharbour", testing::anonymous_session().dump(),
                      "errors: {file}: is a grading session, but its assignment could not be told from its contents or name"},
        PlacementCase{"Details", "A3 - Essay.json", testing::details("Essay", "A3").dump(),
                      "Assignments/A3 - Essay/assignment.json"},
        PlacementCase{"DetailsWithoutATitle", "empty.json", Json{{"assignmentTitle", " "}}.dump(),
                      "skipped: {file}: JSON, but not a session, rubric, gradebook or assignment ScoreHarbour can read"}),
    [](const auto& info) { return info.param.label; });

// One report collects all three calls, so the checks at the end see two files already there and
// one placed.
TEST(ImportFile, ComparesBytesBeforeItPlacesAndNeverOverwrites) {
    Course course;
    course.tree.file("Rubrics/Lab.json", testing::rubric("Lab").dump());
    course.tree.file("Rubrics/Old copy.json", testing::rubric("Essay").dump());

    // The same bytes under another name are already there; other bytes under a taken name get "(2)".
    ImportReport report;
    import_file_into_project(course.tree.root(), course.outside.file("Essay.json", testing::rubric("Essay").dump()),
                             TransferMode::Copy, report);
    // It shares the file name Lab.json but has another title, so it is a different rubric and gets
    // a free name instead of replacing the first.
    fs::path other = course.outside.file("x/Lab.json", testing::rubric("Another title").dump());
    import_file_into_project(course.tree.root(), other, TransferMode::Copy, report);
    // A file already at its destination is not copied onto itself.
    import_file_into_project(course.tree.root(), course.tree / "Rubrics/Lab.json", TransferMode::Copy, report);

    // The entries follow the order of the calls and name the source files, not the copies they
    // matched.
    EXPECT_EQ(report.already, (std::vector<std::string>{course.outside.root().string() + "/Essay.json", course.at("Rubrics/Lab.json")}));
    ASSERT_EQ(report.placed.size(), 1u);
    EXPECT_EQ(report.placed[0], (AssignmentMove{other.string(), course.at("Rubrics/Lab (2).json")}));
    EXPECT_EQ(contents_of(course.tree / "Rubrics/Lab.json"), testing::rubric("Lab").dump());
    EXPECT_TRUE(report.errors.empty() && report.skipped.empty() && report.kept.empty());
}

// Titles are compared without regard to case or outer spaces, so "  ESSAY " replaces "Essay". The
// criteria counts, 1 and 2, keep the contents different; equal bytes would be reported as already
// there.
TEST(ImportFile, ARubricOfTheSameTitleMovesTheOlderOneIntoHistory) {
    Course course;
    course.tree.file("Rubrics/Essay.json", testing::rubric("Essay", 1).dump());
    fs::path newer = course.outside.file("essay v2.json", testing::rubric("  ESSAY ", 2).dump());
    ImportReport report;
    import_file_into_project(course.tree.root(), newer, TransferMode::Copy, report);

    ASSERT_EQ(report.placed.size(), 1u);
    EXPECT_EQ(report.placed[0].second, course.at("Rubrics/Essay.json"));  // takes the older one's name
    EXPECT_EQ(contents_of(course.tree / "Rubrics/Essay.json"), testing::rubric("  ESSAY ", 2).dump());
    auto history = testing::history_of(course.tree / "Rubrics");
    ASSERT_EQ(history.size(), 1u);
    // The file in history holds the older rubric's exact bytes, so replacing it loses nothing.
    EXPECT_EQ(contents_of(course.tree / "Rubrics/.history" / history[0]), testing::rubric("Essay", 1).dump());
}

TEST(ImportFile, MoveModeDeletesOnlyAFileWhoseIdenticalCopyIsInPlace) {
    Course course;
    std::string roster = "PK roster";
    course.tree.file("Class Lists/Roster.xlsx", roster);
    // Same bytes as the roster in Class Lists, so this is the one source that may be deleted
    // without being placed.
    fs::path same = course.tree.file("Copy of Roster.xlsx", roster);
    fs::path differing = course.tree.file("Roster.xlsx", "PK other");
    // A link holding the same bytes is no proof that a copy is in place.
    fs::path target = course.outside.file("linked.xlsx", "PK linked");
    course.tree.link("Class Lists/linked.xlsx", target);
    fs::path linked_twin = course.tree.file("twin.xlsx", "PK linked");

    ImportReport report;
    // Order matters for the report: the differing roster is placed first and the twin second.
    for (const auto& file : {same, differing, linked_twin})
        import_file_into_project(course.tree.root(), file, TransferMode::Move, report);

    EXPECT_EQ(report.already, (std::vector<std::string>{same.string()}));
    EXPECT_FALSE(fs::exists(same));
    ASSERT_EQ(report.placed.size(), 2u);
    // The name Roster.xlsx is taken by other bytes, so the moved file gets "(2)" and both survive.
    EXPECT_EQ(report.placed[0].second, course.at("Class Lists/Roster (2).xlsx"));
    // The twin is placed under its own name even though linked.xlsx shows equal bytes. Had the
    // link counted as a copy, the source would have been deleted while the project held only a
    // pointer to a file outside it.
    EXPECT_EQ(report.placed[1].second, course.at("Class Lists/twin.xlsx"));
    EXPECT_EQ(contents_of(course.tree / "Class Lists/Roster (2).xlsx"), "PK other");
    EXPECT_EQ(contents_of(target), "PK linked");
}

TEST(ImportFile, MoveModeSkipsFilesOtherThanProjectKindsAndNeverLeavesThroughALinkedFolder) {
    Course course;
    // Frees the name so that a link can stand where the gradebook folder belongs.
    fs::remove(course.tree / "Gradebooks");
    fs::path elsewhere = course.outside.folder("Books");
    course.tree.link("Gradebooks", elsewhere);
    fs::path book = course.tree.file("Fall.json", testing::gradebook().dump());
    fs::path pdf = course.tree.file("Notes.pdf", "%PDF");

    ImportReport report;
    import_file_into_project(course.tree.root(), book, TransferMode::Move, report);
    import_file_into_project(course.tree.root(), pdf, TransferMode::Move, report);

    // The gradebook's destination is the linked folder, so the move is refused, and the source and
    // the link's target both stay as they were.
    EXPECT_EQ(report.errors, (std::vector<std::string>{book.string() + ": " + course.at("Gradebooks") +
                                                      " is a link to another place, so nothing was changed through it"}));
    // Copy mode puts a PDF into Exports, but move mode skips it and leaves it in place.
    EXPECT_EQ(report.skipped, (std::vector<std::string>{"Notes.pdf: not a ScoreHarbour file"}));
    EXPECT_TRUE(fs::exists(book));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

// A session file can carry its assignment's details and rubric. When the assignment folder has
// neither, the import writes both from the session.
TEST(ImportFile, ASessionBringsItsDetailsAndRubricToAnAssignmentThatLacksThem) {
    Course course;
    Json content = testing::session("A", 3, "Essay");
    content["rubric"] = testing::rubric("Essay rubric", 2);
    content["assignmentPromptFormData"] = testing::details("Essay", "A3", "<p>Write it.</p>");
    // The session sits inside an outer object with a format mark, so the import has to unwrap it
    // before it can tell the assignment.
    fs::path file = course.outside.json("A3 - Essay - v001.scoreharbour", {{"format", "scoreharbour"}, {"session", content}});

    ImportReport report;
    import_file_into_project(course.tree.root(), file, TransferMode::Copy, report);

    fs::path folder = course.tree / "Assignments/A3 - Essay";
    // Only the session file itself is reported as placed; the details and rubric drawn from it are
    // not listed.
    ASSERT_EQ(report.placed.size(), 1u);
    EXPECT_EQ(report.placed[0].second, (folder / "Sessions/A3 - Essay - v001.scoreharbour").string());
    EXPECT_EQ(ProjectTree::read_json(folder / "assignment.json")["assignmentDescription"], "<p>Write it.</p>");
    EXPECT_EQ(ProjectTree::read_json(folder / "rubric.json"), content["rubric"]);

    // A second copy of the same session compares only with its own destination.
    import_file_into_project(course.tree.root(), file, TransferMode::Copy, report);
    EXPECT_EQ(report.already, (std::vector<std::string>{file.string()}));
}

// The report is shared by three imports: the first writes the details, the second finds them
// unchanged, and the third replaces them.
TEST(ImportFile, DetailsTwiceWriteOnceAndChangedDetailsKeepTheOlderFile) {
    Course course;
    fs::path first = course.outside.json("A3 - Essay.json", testing::details("Essay", "A3", "<p>One</p>"));
    ImportReport report;
    import_file_into_project(course.tree.root(), first, TransferMode::Copy, report);
    fs::path folder = course.tree / "Assignments/A3 - Essay";
    // The bytes as first written, used below both to show that a repeat changes nothing and to
    // recognise the older version in history.
    std::string written = contents_of(folder / "assignment.json");
    import_file_into_project(course.tree.root(), first, TransferMode::Copy, report);
    EXPECT_EQ(report.already, (std::vector<std::string>{first.string()}));
    EXPECT_EQ(contents_of(folder / "assignment.json"), written);
    // No history entry may appear for a repeat, or each import of the same file would add another.
    EXPECT_TRUE(testing::history_of(folder).empty());

    // A subfolder lets the file keep the same name beside the first one. Title and number are
    // unchanged, so it reaches the same assignment and only the description differs.
    fs::path changed = course.outside.json("new/A3 - Essay.json", testing::details("Essay", "A3", "<p>Two</p>"));
    import_file_into_project(course.tree.root(), changed, TransferMode::Copy, report);
    // The repeat in between added no placement, so the changed file is the second.
    ASSERT_EQ(report.placed.size(), 2u);
    EXPECT_EQ(report.placed[1], (AssignmentMove{changed.string(), (folder / "assignment.json").string()}));
    Json now = ProjectTree::read_json(folder / "assignment.json");
    EXPECT_EQ(now["assignmentDescription"], "<p>Two</p>");
    EXPECT_EQ(now["description"], "One");  // the saved short description stays
    auto history = testing::history_of(folder);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(contents_of(folder / ".history" / history[0]), written);
}

// A folder named by its code alone takes the full name once an import supplies the title. The
// rename is reported under merged as old and new path, and the details are then placed inside the
// renamed folder.
TEST(ImportFile, ABareCodeFolderIsRenamedAfterTheImportedTitle) {
    Course course;
    course.tree.folder("Assignments/A3/Sessions");
    fs::path file = course.outside.json("essay.json", testing::details("Essay", "A3"));
    ImportReport report;
    import_file_into_project(course.tree.root(), file, TransferMode::Copy, report);
    EXPECT_EQ(report.merged, (std::vector<AssignmentMove>{{course.at("Assignments/A3"), course.at("Assignments/A3 - Essay")}}));
    ASSERT_EQ(report.placed.size(), 1u);
    EXPECT_EQ(report.placed[0].second, course.at("Assignments/A3 - Essay/assignment.json"));
}

TEST(SameFileContents, OnlyTwoReadableRegularFilesWithEqualBytes) {
    Course course;
    // The files are 200 KiB and the altered byte lies at 150 KiB, so a comparison that stopped
    // after an early part would wrongly call them equal.
    std::string big(200 * 1024, 'x');
    std::string big_other = big;
    big_other[150 * 1024] = 'y';
    fs::path a = course.outside.file("a", big), b = course.outside.file("b", big), c = course.outside.file("c", big_other);
    // One byte shorter but otherwise all the same letter, so only the length tells them apart.
    fs::path shorter = course.outside.file("d", big.substr(1));
    EXPECT_TRUE(same_file_contents(a, b));
    EXPECT_FALSE(same_file_contents(a, c));  // same size, a later block differs
    EXPECT_FALSE(same_file_contents(a, shorter));
    EXPECT_FALSE(same_file_contents(a, course.outside / "missing"));
    // Two folders are not equal contents even though both are empty, whereas two empty regular
    // files on the next line are.
    EXPECT_FALSE(same_file_contents(course.outside.folder("f"), course.outside.folder("g")));
    EXPECT_TRUE(same_file_contents(course.outside.file("e1", ""), course.outside.file("e2", "")));
}

// A copy that fails part way, here on a full disk: into the project, across
// file systems in a move, into ".history", into a student's feedback folder.
struct FullDiskCase {
    std::string label;
    std::string full_folder;  // relative to the project, a small file system of its own
    std::string source;       // relative to the project, or to the outside folder with "outside/"
    // Returns the error text, or a word such as "kept" or "stored" when the copy unexpectedly
    // succeeds, which then fails the comparison with the expected message.
    std::function<std::string(Course&, const fs::path& source)> act;  // the failure as reported
    std::string expected;     // "{source}" stands for the source's path
};

void PrintTo(const FullDiskCase& item, std::ostream* out) { *out << item.label; }

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

// Each route copies 1 MiB towards a 64 KiB file system. Whatever the route, the destination must
// end up empty and the source whole.
TEST_P(FullDisk, LeavesNoPartCopyAndKeepsTheSource) {
    Course course;
    const auto& item = GetParam();
    // The folder has to exist before a file system can be mounted on it.
    fs::path full = course.tree.folder(item.full_folder);
    auto mount = TestMount::small(full, 64 * 1024);
    // Mounting needs rights that the machine may not grant, so the case is skipped there and not
    // counted as a failure.
    if (!mount) GTEST_SKIP() << "mounting is not allowed here";
    const std::string bytes(1024 * 1024, 'x');
    // The prefix "outside/" has 8 characters, which are dropped so the rest is relative to the
    // outside folder. Other sources are made in the project but not within the full folder, where
    // they would not fit.
    fs::path source = item.source.starts_with("outside/") ? course.outside.file(item.source.substr(8), bytes)
                                                          : course.tree.file(item.source, bytes);

    std::string failure = item.act(course, source);
    std::string expected = item.expected;
    // Every row must contain "{source}", also 8 characters: if it were missing, find would give
    // npos and replace would throw.
    expected.replace(expected.find("{source}"), 8, source.string());
    // A prefix test, because the history message goes on with a place and a reason that the table
    // leaves open.
    EXPECT_EQ(failure.rfind(expected, 0), 0u) << failure;
    // The streamed part is evaluated only when the check fails, so begin() is not read from an
    // empty set.
    EXPECT_TRUE(entries_under(full).empty()) << *entries_under(full).begin();
    EXPECT_EQ(contents_of(source), bytes);
}

// With an empty list the text "no error" stands in, so a copy that wrongly succeeds shows up
// clearly in the failing comparison.
std::string first_error(const ImportReport& report) { return report.errors.empty() ? "no error" : report.errors[0]; }

// The rows differ in who does the copying. The two moves cross from the project's file system to
// the mounted one, where a plain rename cannot work: the bytes must be copied and the source
// removed only afterwards. A full disk in the middle of that is the moment when a source could be
// lost.
INSTANTIATE_TEST_SUITE_P(
    Routes, FullDisk,
    ::testing::Values(
        FullDiskCase{"ImportCopy", "Exports", "outside/Handout.pdf",
                     [](Course& course, const fs::path& source) {
                         ImportReport report;
                         import_file_into_project(course.tree.root(), source, TransferMode::Copy, report);
                         return first_error(report);
                     },
                     "{source}: No space left on device"},
        FullDiskCase{"TidyMoveAcrossFileSystems", "Class Lists", "Roster.xlsx",
                     [](Course& course, const fs::path&) { return first_error(tidy_project_folder(course.tree.root())); },
                     "{source}: No space left on device"},
        FullDiskCase{"KeptInHistoryAcrossFileSystems", "Rubrics/.history", "Rubrics/Essay.json",
                     [](Course&, const fs::path& source) {
                         auto kept = keep_in_history(source, std::nullopt, TransferMode::Move);
                         return kept ? std::string("kept") : kept.error();
                     },
                     "Could not keep {source} in "},
        FullDiskCase{"FeedbackFilesPicked", "Feedback Files/Sam", "outside/scan.pdf",
                     [](Course& course, const fs::path& source) {
                         // The picked file is queued as the dialog's answer, since this command
                         // asks for its files instead of taking paths as arguments.
                         course.host.dialogs.open_answers.push_back({{source.string(), true}});
                         auto outcome = run(course.host, "pick_feedback_files", {{"project", course.root()}, {"student", "Sam"}});
                         return outcome.ok() ? std::string("stored") : outcome.error();
                     },
                     "Could not copy {source}: No space left on device"}),
    [](const auto& info) { return info.param.label; });

TEST(ImportIntoProject, ImportsThePickedLocalFilesInOrder) {
    Course course;
    fs::path pdf = course.outside.file("Notes.pdf", "%PDF");
    fs::path text = course.outside.file("notes.txt", "x");
    // One dialog answer holding three entries; the middle one is marked as not local.
    course.host.dialogs.open_answers.push_back({{pdf.string(), true}, {"https://example.invalid/a.json", false}, {text.string(), true}});
    Json answer = json_answer(run(course.host, "import_into_project", {{"project", course.root()}}));

    // The web entry appears in none of the lists: it is passed over without an error and the text
    // file after it is still handled. Each placed file is a pair of source and destination.
    EXPECT_EQ(answer, (Json{{"placed", Json::array({Json::array({pdf.string(), course.at("Exports/Notes.pdf")})})},
                            {"already", Json::array()},
                            {"skipped", {"notes.txt: not a ScoreHarbour file"}},
                            {"errors", Json::array()},
                            {"merged", Json::array()},
                            {"kept", Json::array()}}));
    ASSERT_EQ(course.host.dialogs.opens.size(), 1u);
    const auto& request = course.host.dialogs.opens[0];
    EXPECT_EQ(request.title, "Import into the project: choose assignment, session, rubric, gradebook or class list files");
    EXPECT_TRUE(request.multiple);
    // No start folder is requested, so the dialog opens wherever the platform chooses.
    EXPECT_FALSE(request.start_folder);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].name, "ScoreHarbour files");
    EXPECT_EQ(request.filters[0].extensions, (std::vector<std::string>{"scoreharbour", "json", "xlsx", "xls"}));
    EXPECT_EQ(request.filters[1].extensions, (std::vector<std::string>{"*"}));

    // Cancelled: null. Not a project: refused before any dialog.
    EXPECT_EQ(json_answer(run(course.host, "import_into_project", {{"project", course.root()}})), Json());
    auto refused = run(course.host, "import_into_project", {{"project", course.outside.root().string()}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), course.outside.root().string() + " is not a ScoreHarbour project folder.");
    // Two dialogs were shown, the first import and the cancelled one; the refused call added none.
    EXPECT_EQ(course.host.dialogs.opens.size(), 2u);
}

}  // namespace
}  // namespace scoreharbour
