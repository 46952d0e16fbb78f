/*
 * Runs the commands that copy starter material from another project or from picked files, and
 * checks both the answer and what lies on disk afterwards. A copy report has placed, with pairs of
 * source and destination, already for assignments the project has, errors for what was refused,
 * and kept for the old rubrics put into history. TwoCourses supplies the source project beside the
 * course, and the host's fake dialogs supply the picked paths. Once something has been placed, the
 * source's categories are merged into the project's marker, which the parameterised tests cover.
 */
#include <gtest/gtest.h>

#include "import_fixture.h"
#include "starter/starter.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using namespace scoreharbour::testing;

// This course and, beside it, last term's course to copy from.
struct TwoCourses : Course {
    // temp belongs to the base class and is therefore ready when this member is initialised. Both
    // projects lie side by side in the same test folder.
    ProjectTree source{temp.path() / "Last term"};
    TwoCourses(const std::string& source_categories = "") { source.make_project(source_categories); }
    std::string src() const { return source.root().string(); }
    std::string from(const std::string& relative) const { return (source / relative).string(); }

    // For copies expected to succeed as a command, even when single items are refused and listed
    // in errors. Tests of a failing command call run directly to see its error.
    Json copy(const std::vector<std::string>& assignments, const std::vector<std::string>& files) {
        return json_answer(run(host, "copy_starter_files",
                               {{"project", root()}, {"source", src()}, {"assignments", assignments}, {"files", files}}));
    }
};

TEST(CopyStarterFiles, CopiesTwoFilesOfEachAssignmentAndNeverOverwritesOne) {
    TwoCourses courses;
    // This source folder has the two files worth copying and also a session and feedback, which
    // must stay behind.
    courses.source.json("Assignments/A1 - Intro/assignment.json", testing::details("Intro", "A1"));
    courses.source.json("Assignments/A1 - Intro/rubric.json", testing::rubric("Intro"));
    courses.source.file("Assignments/A1 - Intro/Sessions/graded.scoreharbour", "{}");
    courses.source.file("Assignments/A1 - Intro/Feedback Files/Sam/notes.pdf", "%PDF");
    courses.source.json("Assignments/A2 - Lab/assignment.json", testing::details("Lab", "A2"));
    courses.source.folder("Assignments/A3 - Empty");
    courses.source.json("Assignments/A4 - Poster/assignment.json", testing::details("Poster", "A4"));
    // The project's A4 already has an assignment.json, so the source's A4 is reported in already
    // and this content must survive.
    courses.tree.json("Assignments/A4 - Poster/assignment.json", {{"mine", true}});
    courses.tree.json("Assignments/A2 - Lab/rubric.json", testing::rubric("My lab"));  // a folder without assignment.json
    courses.source.folder("Assignments/Archive/A9 - Old");

    // Entries 0 to 2 can be placed and entry 3 is there already. Entries 4 to 7 are refused: a
    // folder one level too deep, the Assignments folder itself, a path that leads back to it
    // through "..", and a folder that does not exist.
    std::vector<std::string> assignments = {courses.from("Assignments/A1 - Intro"), courses.from("Assignments/A2 - Lab"),
                                            courses.from("Assignments/A3 - Empty"), courses.from("Assignments/A4 - Poster"),
                                            courses.from("Assignments/Archive/A9 - Old"), courses.from("Assignments"),
                                            courses.from("Assignments/A1 - Intro/.."), courses.from("Assignments/Missing")};
    Json report = courses.copy(assignments, {});

    fs::path into = courses.tree / "Assignments";
    // The pairs follow the order of the request. A3 - Empty counts as placed although it has no
    // file to copy.
    EXPECT_EQ(report["placed"], Json::parse(Json::array({Json::array({assignments[0], (into / "A1 - Intro").string()}),
                                                         Json::array({assignments[1], (into / "A2 - Lab").string()}),
                                                         Json::array({assignments[2], (into / "A3 - Empty").string()})})
                                                .dump()));
    EXPECT_EQ(report["already"], Json::array({assignments[3]}));
    std::vector<std::string> refused;
    // Starts at 4, the first refused entry of the list above. All four get the same message.
    for (std::size_t i = 4; i < assignments.size(); ++i) refused.push_back(assignments[i] + ": not an assignment of " + courses.src());
    EXPECT_EQ(strings(report["errors"]), refused);

    // Exports and Sessions are created for the new assignment, although the source has no Exports;
    // its Feedback Files folder is not carried over.
    EXPECT_EQ(testing::entries_under(into / "A1 - Intro"),
              (std::set<std::string>{"Exports", "Sessions", "assignment.json", "rubric.json"}));
    EXPECT_EQ(contents_of(into / "A1 - Intro/rubric.json"), contents_of(courses.source / "Assignments/A1 - Intro/rubric.json"));
    EXPECT_EQ(testing::entries_under(into / "A3 - Empty"), (std::set<std::string>{"Exports", "Sessions"}));
    EXPECT_EQ(ProjectTree::read_json(into / "A4 - Poster/assignment.json"), (Json{{"mine", true}}));

    // The source's A2 has no rubric, so the project's own stays as it was.
    EXPECT_EQ(ProjectTree::read_json(into / "A2 - Lab/rubric.json"), testing::rubric("My lab"));
    // kept lists only rubrics that were put aside for another one, and no rubric was replaced
    // here.
    EXPECT_EQ(report["kept"], Json::array());
}

TEST(CopyStarterFiles, KeepsADifferingRubricInHistoryAndLeavesAnIdenticalOne) {
    TwoCourses courses;
    courses.source.json("Assignments/A1 - Intro/rubric.json", testing::rubric("Theirs"));
    courses.source.json("Assignments/A2 - Lab/rubric.json", testing::rubric("Same"));
    // The exact text is held on to so that the history file can be compared with it byte for byte.
    std::string mine = testing::rubric("Mine").dump(2);
    courses.tree.file("Assignments/A1 - Intro/rubric.json", mine);
    // Copies the bytes of the source's rubric, so the two files are identical and nothing needs
    // replacing.
    courses.tree.file("Assignments/A2 - Lab/rubric.json", contents_of(courses.source / "Assignments/A2 - Lab/rubric.json"));

    Json report = courses.copy({courses.from("Assignments/A1 - Intro"), courses.from("Assignments/A2 - Lab")}, {});
    // Has to stop the test on failure, because the next lines read kept[0].
    ASSERT_EQ(report["kept"].size(), 1u) << report;
    EXPECT_EQ(contents_of(report["kept"][0].get<std::string>()), mine);
    // The old rubric goes into the .history folder of its own assignment.
    EXPECT_EQ(fs::path(report["kept"][0].get<std::string>()).parent_path(), courses.tree / "Assignments/A1 - Intro/.history");
    EXPECT_TRUE(testing::history_of(courses.tree / "Assignments/A2 - Lab").empty());
    // The assignment with the identical rubric counts as placed too, though its rubric was left
    // alone.
    EXPECT_EQ(report["placed"].size(), 2u);
}

TEST(CopyStarterFiles, RefusesLinksThatLeadOutOfTheSourceAndADestinationThatIsALink) {
    TwoCourses courses;
    fs::path elsewhere = courses.outside.folder("Secret");
    courses.outside.json("Secret/assignment.json", testing::details("Secret", "Z9"));
    // Lies in the source by name, but its real place is outside, so it is refused with the same
    // words as a folder that is not there.
    courses.source.link("Assignments/Z9 - Secret", elsewhere);
    courses.source.json("Assignments/A1 - Intro/assignment.json", testing::details("Intro", "A1"));
    fs::path target = courses.outside.folder("Elsewhere");
    // The destination name is taken by a link to an outside folder. Following it would write the
    // assignment into that folder.
    courses.tree.link("Assignments/A1 - Intro", target);

    Json report = courses.copy({courses.from("Assignments/Z9 - Secret"), courses.from("Assignments/A1 - Intro")}, {});
    EXPECT_EQ(strings(report["errors"]),
              (std::vector<std::string>{courses.from("Assignments/Z9 - Secret") + ": not an assignment of " + courses.src(),
                                        courses.from("Assignments/A1 - Intro") + ": Could not create " +
                                            courses.at("Assignments/A1 - Intro") + ": " +
                                            courses.at("Assignments/A1 - Intro") + " is a link to another place, so nothing was changed through it"}));
    // Nothing, not even a subfolder, was created behind the link before the copy gave up.
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_EQ(report["placed"], Json::array());
}

TEST(CopyStarterFiles, ImportsFilesFromInsideTheSourceOnly) {
    TwoCourses courses;
    fs::path rubric = courses.source.json("Rubrics/Essay.json", testing::rubric("Essay"));
    fs::path deep = courses.source.file("Class Lists/Old/Roster.xlsx", "PK");
    fs::path outside = courses.outside.json("Stray.json", testing::rubric("Stray"));
    // Good and bad paths are mixed on purpose in the order: the bad ones in the middle must not
    // keep the last one from being placed.
    Json report = courses.copy({}, {rubric.string(), courses.src(), outside.string(), courses.from("Rubrics/Gone.json"), deep.string()});

    // Roster.xlsx moves up from Class Lists/Old to Class Lists: the subfolder of the source is not
    // recreated.
    EXPECT_EQ(report["placed"], Json::parse(Json::array({Json::array({rubric.string(), courses.at("Rubrics/Essay.json")}),
                                                         Json::array({deep.string(), courses.at("Class Lists/Roster.xlsx")})})
                                                .dump()));
    std::vector<std::string> refused;
    // The source folder itself is refused as well, since it is not a file.
    for (const auto& path : {courses.src(), outside.string(), courses.from("Rubrics/Gone.json")})
        refused.push_back(path + ": not a file of " + courses.src());
    EXPECT_EQ(strings(report["errors"]), refused);
    EXPECT_TRUE(fs::exists(rubric));  // copied, never moved
}

// Categories of the source merged member by member into the project's marker.
struct CategoryCase {
    // Also used as the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from case to case.
    std::string label;
    std::string project_categories;  // "" for a marker without categories
    Json expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const CategoryCase& item, std::ostream* out) { *out << item.label; }

class StarterCategories : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(StarterCategories, FillMissingAndEmptyMembersOnly) {
    TwoCourses courses(R"({"assignments":["Labs","Tests"],"rubrics":{"x":1}})");
    // Writes over the marker that the Course constructor made. An empty string gives the same
    // marker without categories.
    courses.tree.make_project(GetParam().project_categories);
    // One file has to be placed, because the marker is left untouched when nothing is.
    fs::path rubric = courses.source.json("Rubrics/Essay.json", testing::rubric("Essay"));
    courses.copy({}, {rubric.string()});
    EXPECT_EQ(ProjectTree::read_json(courses.tree / "scoreharbour-project.json")["categories"], GetParam().expected);
}

// An empty list or object is filled like a missing one. A member with content is kept whole and
// not mixed: ["Essays"] gains neither "Labs" nor "Tests", and a member the source does not know,
// such as "other", stays.
INSTANTIATE_TEST_SUITE_P(
    Merge, StarterCategories,
    ::testing::Values(CategoryCase{"NoCategories", "", Json::parse(R"({"assignments":["Labs","Tests"],"rubrics":{"x":1}})")},
                      CategoryCase{"EmptyList", R"({"assignments":[],"rubrics":{}})",
                                   Json::parse(R"({"assignments":["Labs","Tests"],"rubrics":{"x":1}})")},
                      CategoryCase{"OwnValuesStay", R"({"assignments":["Essays"],"rubrics":{"y":2},"other":3})",
                                   Json::parse(R"({"assignments":["Essays"],"rubrics":{"y":2},"other":3})")}),
    [](const auto& info) { return info.param.label; });

TEST(CopyStarterFiles, LeavesTheMarkerAloneWhenNothingIsPlacedAndRefusesItself) {
    TwoCourses courses(R"({"assignments":["Labs"]})");
    courses.tree.file("scoreharbour-project.json", "{ broken");  // would fail the merge if it were read
    // Both paths are missing, so nothing is placed and the broken marker is not touched. The
    // command still succeeds and lists the two errors.
    Json report = courses.copy({courses.from("Assignments/Missing")}, {courses.from("nothing.json")});
    EXPECT_EQ(report["errors"].size(), 2u) << report;
    EXPECT_EQ(contents_of(courses.tree / "scoreharbour-project.json"), "{ broken");

    fs::path rubric = courses.source.json("Rubrics/Essay.json", testing::rubric("Essay"));
    // With a file that can be placed the marker has to be read for the merge, and now its broken
    // JSON fails the whole command.
    auto failed = run(courses.host, "copy_starter_files",
                      {{"project", courses.root()}, {"source", courses.src()}, {"assignments", Json::array()}, {"files", {rubric.string()}}});
    ASSERT_FALSE(failed.ok());
    // In "{ broken" the brace is column 1, the space column 2 and the b column 3.
    EXPECT_EQ(failed.error(), (courses.tree / "scoreharbour-project.json").string() +
                                  " is not valid JSON (syntax error at line 1, column 3: invalid literal)");
    EXPECT_TRUE(courses.has("Rubrics/Essay.json"));  // what was copied stays

    // The added "/." makes the text differ from the project path, so comparing strings would not
    // notice that it is the same folder.
    auto itself = run(courses.host, "copy_starter_files",
                      {{"project", courses.root()}, {"source", courses.root() + "/."}, {"assignments", Json::array()}, {"files", Json::array()}});
    ASSERT_FALSE(itself.ok());
    EXPECT_EQ(itself.error(), "A project cannot be copied into itself.");
}

TEST(StarterSource, IsScannedUnlessItIsThisProjectUnderAnyName) {
    TwoCourses courses;
    // The ".." puts the link beside the project folder, inside the test folder, where the last
    // path of the loop expects it.
    courses.tree.link("../Alias", courses.tree.root());
    // The same folder as plain text, with a slash at the end, and through a link.
    for (const std::string& same : {courses.root(), courses.root() + "/", (courses.temp.path() / "Alias").string()}) {
        auto refused = run(courses.host, "scan_starter_source", {{"project", courses.root()}, {"source", same}});
        ASSERT_FALSE(refused.ok()) << same;
        EXPECT_EQ(refused.error(), "That is this project. Choose another project's folder to copy from.");
    }
    Json scan = json_answer(run(courses.host, "scan_starter_source", {{"project", courses.root()}, {"source", courses.src()}}));
    EXPECT_EQ(scan["isProject"], true) << scan;

    // The folder dialog: cancelled, not local, this project, another one.
    auto& dialogs = courses.host.dialogs;
    // One answer for each of the four calls below, in this order. The flag beside the path is
    // false for the smb address and true for local folders.
    dialogs.folder_answers = {std::nullopt, platform::PickedEntry{"smb://server/course", false},
                              platform::PickedEntry{courses.root(), true}, platform::PickedEntry{courses.src(), true}};
    Json args = {{"project", courses.root()}};
    // Cancelling is not a failure: the command succeeds and answers null.
    EXPECT_EQ(json_answer(run(courses.host, "pick_starter_source", args)), Json());
    EXPECT_EQ(run(courses.host, "pick_starter_source", args).error(), "Unsupported location: smb://server/course");
    EXPECT_EQ(run(courses.host, "pick_starter_source", args).error(),
              "That is this project. Choose another project's folder to copy from.");
    EXPECT_EQ(json_answer(run(courses.host, "pick_starter_source", args))["path"], courses.src());
    EXPECT_EQ(dialogs.folders[0].title, "Copy from another project: choose its project folder");
    // No folder is proposed to the dialog as a place to start.
    EXPECT_FALSE(dialogs.folders[0].start_folder);
}

TEST(AddStarterFiles, ImportsThePickedFilesWhereTheyBelongAndAdoptsLooseDescriptions) {
    Course course;
    fs::path rubric = course.outside.json("Lab rubric.json", testing::rubric("Lab"));
    fs::path details = course.outside.json("A5 - Quiz.json", testing::details("Quiz", "A5"));
    // Lies in the project already and is not among the picked files; the command is expected to
    // take it in as well.
    course.tree.json("Assignments/loose.json", testing::details("Poster", "A6"));
    // A single answer with three entries. The middle one is a web address and not local, and the
    // files on both sides of it must still be placed.
    course.host.dialogs.open_answers.push_back({{rubric.string(), true}, {"https://x.invalid/a.json", false}, {details.string(), true}});

    // The kind sets the title and the filter of the dialog. It does not decide where a file goes:
    // the rubric picked here ends up in Rubrics.
    Json report = json_answer(run(course.host, "add_starter_files", {{"project", course.root()}, {"kind", "gradebooks"}}));
    EXPECT_EQ(report["placed"][0], Json::array({rubric.string(), course.at("Rubrics/Lab rubric.json")}));  // by its own kind
    // A description gets a folder of its own and is stored there as assignment.json.
    EXPECT_EQ(report["placed"][1], Json::array({details.string(), course.at("Assignments/A5 - Quiz/assignment.json")}));
    EXPECT_TRUE(course.has("Assignments/A6 - Poster/assignment.json"));
    // The loose file was moved into its new folder, not copied.
    EXPECT_FALSE(course.has("Assignments/loose.json"));

    const auto& request = course.host.dialogs.opens.at(0);
    EXPECT_EQ(request.title, "Add a gradebook: choose a gradebook file");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].name, "Files");
    EXPECT_EQ(request.filters[0].extensions, (std::vector<std::string>{"json"}));
    EXPECT_EQ(request.filters[1].name, "All files");

    // Cancelled: null and no adoption. An unknown kind fails after the project check.
    course.tree.json("Assignments/later.json", testing::details("Later", "A7"));
    // No answer is left in the queue, which the fake dialog treats as cancelled. The loose file
    // written above must stay where it is.
    EXPECT_EQ(json_answer(run(course.host, "add_starter_files", {{"project", course.root()}, {"kind", "classLists"}})), Json());
    EXPECT_EQ(course.host.dialogs.opens.at(1).filters[0].extensions, (std::vector<std::string>{"xlsx", "xls"}));
    EXPECT_TRUE(course.has("Assignments/later.json"));
    // The valid kind is "classLists", with an s at the end.
    EXPECT_EQ(run(course.host, "add_starter_files", {{"project", course.root()}, {"kind", "classList"}}).error(),
              "Unknown kind of file: classList");
    // Both the folder and the kind are wrong here; the error is about the folder because that is
    // checked first.
    EXPECT_EQ(run(course.host, "add_starter_files", {{"project", course.outside.root().string()}, {"kind", "classList"}}).error(),
              course.outside.root().string() + " is not a ScoreHarbour project folder.");
    // Only the gradebooks and classLists calls opened a dialog. The two failing calls ended before
    // showing one.
    EXPECT_EQ(course.host.dialogs.opens.size(), 2u);
}

}  // namespace
}  // namespace scoreharbour
