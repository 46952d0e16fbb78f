/*
 * Checks how feedback files get into a course: uploaded as raw bytes with percent-encoded headers,
 * or copied from files picked in a dialog. Both commands run against a Course, whose project lies
 * in a folder tree on disk and whose host answers dialogs from a script. The tests compare the
 * JSON answer or the exact refusal text, then look at the disk for what was or was not written.
 * The last test calls feedback_file_name() directly to pin down the length limit.
 */
#include <gtest/gtest.h>

#include "feedback_files/feedback_files.h"
#include "import_fixture.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using namespace scoreharbour::testing;

// Sends the bytes as a raw request body, so what describes the file has to travel in the headers.
// They are passed on unchanged, which means callers encode the values themselves.
CommandOutcome add_file(Course& course, const std::string& bytes, Headers headers) {
    return run_raw(course.host, "add_feedback_file", bytes, std::move(headers));
}


// Three uploads with identical headers must give three files, the later ones numbered before the
// extension.
TEST(AddFeedbackFile, StoresTheBytesPerStudentUnderUniqueNames) {
    Course course;
    course.tree.json("Assignments/A3 - Essay/assignment.json", testing::details("Essay", "A3"));
    std::string assignment = course.at("Assignments/A3 - Essay");
    // Percent encoding carries the blanks, the brackets and the non-ASCII letter of the names
    // through the headers; the folder on disk must have the decoded name.
    Headers headers = {{"x-project", percent_encoded(course.root())},
                       {"x-assignment", percent_encoded(assignment)},
                       {"x-student", percent_encoded("Zoë Tremblay (1001)")},
                       {"x-filename", percent_encoded("notes.pdf")}};
    fs::path folder = course.tree / "Assignments/A3 - Essay/Feedback Files/Zoë Tremblay (1001)";
    // The headers keep asking for notes.pdf; expected is just the name that should come out. The
    // body differs each turn, so the content check also shows that this turn's bytes landed in
    // this turn's file.
    for (const char* expected : {"notes.pdf", "notes (2).pdf", "notes (3).pdf"}) {
        Json stored = json_answer(add_file(course, std::string("%PDF ") + expected, headers));
        // The prefix "%PDF " is 5 bytes and "notes.pdf" 9, so the first size is 14; "notes
        // (2).pdf" gives 18.
        EXPECT_EQ(stored, (Json{{"path", (folder / expected).string()}, {"fileName", expected},
                                {"size", 5 + std::string(expected).size()}}));
        EXPECT_EQ(contents_of(folder / expected), std::string("%PDF ") + expected);
    }
}

// Where a file goes, from the headers the page sent (already encoded).
struct FolderHeaderCase {
    std::string label;
    // The table is written before a Course and its path exist, hence the placeholder, which the
    // test fills in per case.
    Headers headers;          // "{project}" stands for the project's path
    std::string expected;     // relative to the project, or the refusal
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const FolderHeaderCase& item, std::ostream* out) { *out << item.label; }

class FeedbackHeaders : public ::testing::TestWithParam<FolderHeaderCase> {};

TEST_P(FeedbackHeaders, DecideFolderAndName) {
    Course course;
    course.tree.folder("Assignments/A3 - Essay");
    Headers headers;
    // Copies each pair, because the parameter is const and the value is edited. The 9 is the
    // length of "{project}", and the first occurrence in a value is replaced. The root goes in
    // encoded here, like the text around it in the table.
    for (auto [name, value] : GetParam().headers) {
        if (auto at = value.find("{project}"); at != std::string::npos) value.replace(at, 9, percent_encoded(course.root()));
        headers[name] = value;
    }
    auto outcome = add_file(course, "bytes", headers);
    std::string expected = GetParam().expected;
    // Answers and refusals show decoded paths, so here the root goes in as it is.
    if (auto at = expected.find("{project}"); at != std::string::npos) expected.replace(at, 9, course.root());
    // A refusal and a stored path share the field expected. A case that succeeds when it should be
    // refused still fails, since its path cannot match the refusal text below.
    if (!outcome.ok()) {
        EXPECT_EQ(outcome.error(), expected);
        return;
    }
    EXPECT_EQ(fs::path(json_answer(outcome)["path"].get<std::string>()).lexically_relative(course.tree.root()).string(), expected);
}

// Well over the limit of 120 characters: with ".pdf" kept, 116 of these 200 remain.
const std::string long_stem(200, 'n');

INSTANTIATE_TEST_SUITE_P(
    Cases, FeedbackHeaders,
    ::testing::Values(
        FolderHeaderCase{"Defaults", {{"x-project", "{project}"}}, "Feedback Files/Student/Feedback"},
        FolderHeaderCase{"BlankAssignmentMeansTheProject", {{"x-project", "{project}"}, {"x-assignment", "%20"}, {"x-student", "Sam"}},
                   "Feedback Files/Sam/Feedback"},
        FolderHeaderCase{"ForbiddenStudent", {{"x-project", "{project}"}, {"x-student", "%3F%2A%3A"}}, "Feedback Files/Student/Feedback"},
        FolderHeaderCase{"ColonBecomesABlank", {{"x-project", "{project}"}, {"x-filename", "Week%201%3Adraft.pdf"}},
                   "Feedback Files/Student/Week 1 draft.pdf"},
        FolderHeaderCase{"LongNameKeepsItsExtension", {{"x-project", "{project}"}, {"x-filename", long_stem + ".pdf"}},
                   "Feedback Files/Student/" + std::string(116, 'n') + ".pdf"},
        FolderHeaderCase{"NoProject", {{"x-student", "Sam"}}, "No project folder is set."},
        FolderHeaderCase{"NotAProject", {{"x-project", "%2Fnowhere"}}, "/nowhere is not a ScoreHarbour project folder."},
        FolderHeaderCase{"NotAnAssignment", {{"x-project", "{project}"}, {"x-assignment", "{project}%2FRubrics"}},
                   "{project}/Rubrics is not an assignment of this project."},
        FolderHeaderCase{"UnusableName", {{"x-project", "{project}"}, {"x-filename", "%3F%3F"}}, "\"??\" is not a usable file name."},
        // The system would read the name only up to the NUL, the folder that
        // is there; every free name would look taken.
        FolderHeaderCase{"NulEndsTheAssignment", {{"x-project", "{project}"}, {"x-assignment", "{project}%2FAssignments%2FA3%20-%20Essay%00"}},
                   "\"{project}/Assignments/A3 - Essay\uFFFD\" holds a control character, which no file or folder name may hold."},
        FolderHeaderCase{"ControlCharacterInTheProject", {{"x-project", "{project}%01"}},
                   "\"{project}\uFFFD\" holds a control character, which no file or folder name may hold."}),
    [](const auto& info) { return info.param.label; });

// The first call sends JSON arguments where raw bytes are due. The second finds a plain file where
// a folder is needed.
TEST(AddFeedbackFile, RefusesAJsonRequestAndReportsAFolderThatCannotBeMade) {
    Course course;
    EXPECT_EQ(run(course.host, "add_feedback_file", Json::object()).error(), "Expected file contents");
    // A file stands where the student's folders would go.
    course.tree.file("Feedback Files", "not a folder");
    auto outcome = add_file(course, "x", {{"x-project", percent_encoded(course.root())}, {"x-student", "Sam"}});
    ASSERT_FALSE(outcome.ok());
    // rfind() with position 0 tests for a prefix; the reason after it comes from the system and is
    // left open.
    EXPECT_EQ(outcome.error().rfind("Could not create " + course.at("Feedback Files/Sam") + ": ", 0), 0u) << outcome.error();
}

TEST(PickFeedbackFiles, CopiesInPickOrderAndStopsAtTheFirstFailure) {
    Course course;
    fs::path first = course.outside.file("scan.pdf", "first");
    fs::path third = course.outside.file("clip.mp4", "third");
    fs::path missing = course.outside / "gone.png";
    auto& dialogs = course.host.dialogs;
    // One answer per run, in order: two good files, a missing one in the middle, and a location
    // that is not local, marked by false.
    dialogs.open_answers = {{{first.string(), true}, {third.string(), true}},
                            {{first.string(), true}, {missing.string(), true}, {third.string(), true}},
                            {{first.string(), true}, {"https://x.invalid/y.pdf", false}}};
    // A null assignment puts the files under the project itself.
    Json args = {{"project", course.root()}, {"assignment", nullptr}, {"student", "Sam (1)"}};
    fs::path folder = course.tree / "Feedback Files/Sam (1)";

    Json stored = json_answer(run(course.host, "pick_feedback_files", args));
    EXPECT_EQ(stored, (Json::array({{{"path", (folder / "scan.pdf").string()}, {"fileName", "scan.pdf"}, {"size", 5}},
                                    {{"path", (folder / "clip.mp4").string()}, {"fileName", "clip.mp4"}, {"size", 5}}})));
    // This refers into a vector that grows with the next dialog, so it must be used up before the
    // command runs again.
    const auto& request = dialogs.opens.at(0);
    EXPECT_EQ(request.title, "Add feedback files for Sam (1)");
    EXPECT_TRUE(request.multiple);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].name, "PDFs, images and videos");
    EXPECT_EQ(request.filters[0].extensions.size(), 14u);

    auto failed = run(course.host, "pick_feedback_files", args);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "Could not copy " + missing.string() + ": No such file or directory");
    // Files copied before the failure stay, under the next free name; the one after it is not
    // reached.
    EXPECT_TRUE(fs::exists(folder / "scan (2).pdf"));
    EXPECT_FALSE(fs::exists(folder / "clip (2).mp4"));

    EXPECT_EQ(run(course.host, "pick_feedback_files", args).error(), "Unsupported location: https://x.invalid/y.pdf");
    // The remote pick is refused before anything is copied, even though a good file came first in
    // the list.
    EXPECT_FALSE(fs::exists(folder / "scan (3).pdf"));
}

TEST(PickFeedbackFiles, CancelledAnswersAnEmptyListAndAFolderThatIsNotAProjectIsRefusedFirst) {
    Course course;
    Json args = {{"project", course.root()}, {"student", "Sam"}};
    // No answer is queued, so the dialog counts as cancelled: an empty list, not an error, and no
    // folder is made.
    EXPECT_EQ(json_answer(run(course.host, "pick_feedback_files", args)), Json::array());
    EXPECT_FALSE(course.has("Feedback Files"));
    auto refused = run(course.host, "pick_feedback_files", {{"project", course.temp.path().string()}, {"student", "Sam"}});
    EXPECT_EQ(refused.error(), course.temp.path().string() + " is not a ScoreHarbour project folder.");
    // Still the one dialog of the cancelled run, so the wrong project was refused without asking
    // the user for files.
    EXPECT_EQ(course.host.dialogs.opens.size(), 1u);
}

TEST(PickFeedbackFiles, AnAssignmentEndingInNulIsRefusedBeforeTheBoxOpens) {
    Course course;
    course.tree.folder("Assignments/A3 - Essay");
    // Built by count, because a literal "\0" taken as a C string would add nothing. The NUL has to
    // reach the command as part of the path.
    std::string assignment = course.at("Assignments/A3 - Essay") + std::string(1, '\0');
    auto refused = run(course.host, "pick_feedback_files", {{"project", course.root()}, {"assignment", assignment}, {"student", "Sam"}});
    EXPECT_EQ(refused.error(), "\"" + course.at("Assignments/A3 - Essay") +
                                   "\uFFFD\" holds a control character, which no file or folder name may hold.");
    EXPECT_TRUE(course.host.dialogs.opens.empty());
}

// The limit is 120 characters with the extension: ".docx" leaves 115 for the stem, ".pdf" leaves
// 116. At exactly 116 + 4 nothing is cut, and without an extension the stem gets all 120.
TEST(FeedbackFileName, CutsTheStemSoTheExtensionStays) {
    EXPECT_EQ(feedback_file_name(std::string(130, 'a') + ".docx"), std::string(115, 'a') + ".docx");
    EXPECT_EQ(feedback_file_name(std::string(118, 'a') + ".pdf"), std::string(116, 'a') + ".pdf");
    EXPECT_EQ(feedback_file_name(std::string(116, 'a') + ".pdf"), std::string(116, 'a') + ".pdf");
    EXPECT_EQ(feedback_file_name(std::string(130, 'a')), std::string(120, 'a'));
    // A cut that ends on a blank or a full stop loses it, as any usable name does.
    EXPECT_EQ(feedback_file_name(std::string(115, 'a') + " b" + std::string(20, 'c') + ".pdf"), std::string(115, 'a') + ".pdf");
    // Blanks alone leave no name, which is answered with nullopt, not with a default.
    EXPECT_EQ(feedback_file_name("  "), std::nullopt);
}

}  // namespace
}  // namespace scoreharbour
