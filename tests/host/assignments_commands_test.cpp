/*
 * Drives the assignment commands from end to end: a test builds a project folder on disk, sends a
 * command with JSON arguments through run, then checks the answer or error and what the files hold
 * afterwards. Later steps of a test often use the path an earlier one answered, so their order
 * matters. The info in assignment.json and the folder's name are separate state: some commands
 * change the first alone, others then rename the folder to match. Several refusals are also
 * checked for what they leave on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "assignments/assignment_folders.h"
#include "project/project_basics.h"
#include "project_tree.h"
#include "test_mount.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using testing::contents_of;
using testing::error_of;
using testing::json_answer;
using testing::ProjectTree;
using testing::run;
using Json = nlohmann::json;

// Reads assignment.json straight from disk, so a test sees what a command stored and not what it
// answered. The folder must be named as it stands after the command, so reading under a new name
// also shows that the rename took place.
struct AssignmentsProject : testing::Course {
    Json assignment_file(const std::string& folder) const {
        return ProjectTree::read_json(tree / "Assignments" / folder / "assignment.json");
    }
};

Json info(const std::string& letter, std::uint32_t number, const std::string& name) {
    return {{"letter", letter}, {"number", number}, {"name", name}};
}

// The info is parsed from text so that 3.0 reaches the command as a floating point value. It is
// taken as 3 since it has no fraction, while 3.5 below is refused as an invalid argument. The
// lower case a still gives a folder starting with A3.
TEST(CreateAssignment, MakesTheFolderOnceAndAcceptsWholeValuedNumbers) {
    AssignmentsProject project;
    auto first = json_answer(run(project.host, "create_assignment",
                                 {{"project", project.root()}, {"info", Json::parse(R"({"letter":"a","number":3.0,"name":"Essay"})")}}));
    EXPECT_EQ(first, project.at("Assignments/A3 - Essay"));
    EXPECT_TRUE(fs::is_directory(project.tree / "Assignments/A3 - Essay/Sessions"));
    EXPECT_EQ(project.assignment_file("A3 - Essay")["number"], 3);
    // The same code again gives the same folder back, unchanged.
    EXPECT_EQ(json_answer(run(project.host, "create_assignment", {{"project", project.root()}, {"info", info("A", 3, "Other")}})),
              first);
    EXPECT_EQ(project.assignment_file("A3 - Essay")["name"], "Essay");

    EXPECT_EQ(error_of(run(project.host, "create_assignment", {{"project", project.root()}, {"info", info("", 0, " ")}})),
              "The assignment needs a name.");
    EXPECT_EQ(error_of(run(project.host, "create_assignment", {{"project", project.temp.path().string()}, {"info", info("A", 1, "x")}})),
              project.temp.path().string() + " is not a ScoreHarbour project folder.");
    EXPECT_EQ(error_of(run(project.host, "create_assignment",
                           {{"project", project.root()}, {"info", Json::parse(R"({"number":3.5})")}})),
              "invalid args `info` for command `create_assignment`: invalid type: floating point `3.5`, expected u32 at key \"number\"");
}

TEST(RenameAssignment, RewritesTheInfoAndFollowsItWithTheFolder) {
    AssignmentsProject project;
    // The title, number text and clos make this a folder with saved details, which a rename must
    // keep in step with the info; B1 - Lab is set up without them. The folder's name differs from
    // the wanted one in letter case alone, and is still moved.
    project.tree.json("Assignments/a3 - essay/assignment.json",
                      {{"assignmentTitle", "old"}, {"assignmentNumber", "1"}, {"clos", Json::array()}, {"letter", "a"},
                       {"number", 3}, {"name", "essay"}});
    project.tree.file("Assignments/a3 - essay/Sessions/s.scoreharbour", "{}");
    project.tree.json("Assignments/B1 - Lab/assignment.json", info("B", 1, "Lab"));

    auto renamed = json_answer(run(project.host, "rename_assignment",
                                   {{"project", project.root()}, {"assignment", project.at("Assignments/a3 - essay")},
                                    {"info", info("a", 3, " Essay ")}}));
    EXPECT_EQ(renamed, project.at("Assignments/A3 - Essay"));
    Json file = project.assignment_file("A3 - Essay");
    // The code text is joined from letter and number and upper-cased, a and 3 giving A3, whereas
    // letter is stored as sent. The name loses its outer spaces, and clos, which the info does not
    // cover, is left as it was.
    EXPECT_EQ(file["assignmentTitle"], "Essay");
    EXPECT_EQ(file["assignmentNumber"], "A3");
    EXPECT_EQ(file["letter"], "a");
    EXPECT_EQ(file["name"], "Essay");
    EXPECT_EQ(file["clos"], Json::array());
    EXPECT_TRUE(fs::exists(project.tree / "Assignments/A3 - Essay/Sessions/s.scoreharbour"));

    // Unchanged: the same path, no move.
    EXPECT_EQ(json_answer(run(project.host, "rename_assignment",
                              {{"project", project.root()}, {"assignment", renamed}, {"info", info("A", 3, "Essay")}})),
              renamed);

    auto attempt = [&](const Json& new_info) {
        return error_of(run(project.host, "rename_assignment",
                            {{"project", project.root()}, {"assignment", renamed}, {"info", new_info}}));
    };
    // The clash is found by code and not by name: b and 1 make B1, which another folder holds,
    // although that folder is called Lab.
    EXPECT_EQ(attempt(info("b", 1, "Essay")), "B1 is already used by B1 - Lab.");
    EXPECT_EQ(attempt(info("A", 3, "  ")), "The assignment needs a name.");
    EXPECT_TRUE(fs::exists(project.tree / "Assignments/A3 - Essay"));

    // Number 0 with saved details writes the code text with its 0; no code, so no clash check.
    EXPECT_EQ(json_answer(run(project.host, "rename_assignment",
                              {{"project", project.root()}, {"assignment", renamed}, {"info", info("", 0, "Essay")}})),
              project.at("Assignments/Essay"));
    EXPECT_EQ(project.assignment_file("Essay")["assignmentNumber"], "0");

    // Without saved details no title is added.
    auto lab = json_answer(run(project.host, "rename_assignment",
                               {{"project", project.root()}, {"assignment", project.at("Assignments/B1 - Lab")},
                                {"info", info("B", 2, "Lab")}}));
    EXPECT_EQ(lab, project.at("Assignments/B2 - Lab"));
    EXPECT_FALSE(project.assignment_file("B2 - Lab").contains("assignmentTitle"));
}

TEST(UpdateAssignment, ReplacesTheInfoKeysOnlyAndKeepsTheName) {
    AssignmentsProject project;
    project.tree.json("Assignments/A1 - Quiz/assignment.json", {{"foreign", true}, {"letter", "A"}, {"number", 1}, {"name", "Quiz"}});
    EXPECT_EQ(json_answer(run(project.host, "update_assignment",
                              {{"project", project.root()}, {"assignment", project.at("Assignments/A1 - Quiz")},
                               {"info", {{"letter", "A"}, {"number", 1}, {"name", "Test"}, {"category", "Quizzes"}}}})),
              nullptr);
    // Reading under A1 - Quiz shows that the folder was not renamed although the name in the file
    // is now Test. The key foreign survives because the info's keys are merged into the existing
    // file, and app is added on writing.
    Json file = project.assignment_file("A1 - Quiz");
    EXPECT_EQ(file["foreign"], true);
    EXPECT_EQ(file["name"], "Test");
    EXPECT_EQ(file["category"], "Quizzes");
    EXPECT_EQ(file["app"], "ScoreHarbour");
    EXPECT_EQ(error_of(run(project.host, "update_assignment",
                           {{"project", project.root()}, {"assignment", project.at("Assignments/none")}, {"info", Json::object()}})),
              project.at("Assignments/none") + " was not found.");
}

TEST(UpdateAssignments, WritesAllThenRenamesAndAnswersTheMoves) {
    AssignmentsProject project;
    for (const char* folder : {"one", "two", "three"}) project.tree.folder(std::string("Assignments/") + folder);
    // Takes the folder name that entry three asks for, so its move is passed over without an error
    // while its info is still written.
    project.tree.folder("Assignments/C3 - Taken");
    auto update = [&](const std::string& folder, const Json& new_info, Json details = nullptr) {
        Json entry = {{"assignment", project.at("Assignments/" + folder)}, {"info", new_info}};
        if (!details.is_null()) entry["details"] = details;
        return entry;
    };
    Json updates = Json::array({update("one", info("A", 1, "First"), {{"assignmentTitle", "First"}, {"extra", 1}}),
                                update("two", info("B", 2, "  ")),  // an empty name keeps its folder
                                update("three", info("C", 3, "Taken"))});
    auto moves = json_answer(run(project.host, "update_assignments", {{"project", project.root()}, {"updates", updates}}));
    // A move is answered as a pair of old and new path, for folders that did move: two has a blank
    // name and three finds its target taken, so one pair remains.
    EXPECT_EQ(moves, Json::array({Json::array({project.at("Assignments/one"), project.at("Assignments/A1 - First")})}));
    EXPECT_EQ(project.assignment_file("A1 - First")["extra"], 1);
    EXPECT_EQ(project.assignment_file("two")["letter"], "B");
    EXPECT_EQ(project.assignment_file("three")["name"], "Taken");

    // A failing entry stops the batch: earlier entries stay written, nothing is renamed.
    Json failing = Json::array({update("two", info("B", 2, "Second")), update("../Rubrics", info("X", 1, "y"))});
    // The path starts with the Assignments folder as text but leads out of it through the two
    // dots, and is refused. The bad entry comes second so that the first is already on disk when
    // the batch stops.
    EXPECT_EQ(error_of(run(project.host, "update_assignments", {{"project", project.root()}, {"updates", failing}})),
              project.at("Assignments/../Rubrics") + " is not an assignment of this project.");
    EXPECT_EQ(project.assignment_file("two")["name"], "Second");
    EXPECT_TRUE(fs::is_directory(project.tree / "Assignments/two"));
}

// A folder that cannot be renamed (something holds it: here a file system
// mounted on it) keeps its name; the batch goes on and says nothing, while a
// single rename reports it and keeps the info it wrote.
TEST(UpdateAssignments, PassesOverAFolderThatCannotBeRenamed) {
    AssignmentsProject project;
    project.tree.folder("Assignments/one");
    project.tree.folder("Assignments/held");
    project.tree.folder("Assignments/three");
    // The mount is made before the update, so the info for held is written inside the mounted file
    // system: writing works where renaming the mount point does not.
    auto mount = testing::TestMount::small(project.tree / "Assignments/held", 64 * 1024);
    if (!mount) GTEST_SKIP() << "cannot mount a file system here";
    auto update = [&](const std::string& folder, const Json& new_info) {
        return Json{{"assignment", project.at("Assignments/" + folder)}, {"info", new_info}};
    };
    Json updates = Json::array({update("one", info("A", 1, "First")), update("held", info("B", 2, "Held")),
                                update("three", info("C", 3, "Third"))});
    auto moves = json_answer(run(project.host, "update_assignments", {{"project", project.root()}, {"updates", updates}}));
    EXPECT_EQ(moves, Json::array({Json::array({project.at("Assignments/one"), project.at("Assignments/A1 - First")}),
                                  Json::array({project.at("Assignments/three"), project.at("Assignments/C3 - Third")})}));
    EXPECT_EQ(project.assignment_file("held")["name"], "Held");

    std::string held = project.at("Assignments/held");
    std::string refused = error_of(run(project.host, "rename_assignment",
                                       {{"project", project.root()}, {"assignment", held}, {"info", info("B", 2, "Kept")}}));
    EXPECT_TRUE(refused.starts_with("Could not rename " + held + " to B2 - Kept (is a file in it open?): ")) << refused;
    EXPECT_EQ(project.assignment_file("held")["name"], "Kept");
}

struct SessionNameCase {
    std::string file_name;
    std::string expected;  // the written file in Sessions, or the error
};

class SaveSessionToAssignment : public ::testing::TestWithParam<SessionNameCase> {};

// One table serves both outcomes. On success expected is the file name under Sessions, on failure
// the whole error text, so a row that ends in the wrong branch fails on the comparison.
TEST_P(SaveSessionToAssignment, NamesTheVersionFromTheFileName) {
    AssignmentsProject project;
    project.tree.folder("Assignments/A3 - Essay");
    auto outcome = run(project.host, "save_to_assignment",
                       {{"project", project.root()}, {"assignment", project.at("Assignments/A3 - Essay")}, {"kind", "session"},
                        {"fileName", GetParam().file_name}, {"contents", "doc"}});
    if (!outcome.ok()) {
        EXPECT_EQ(outcome.error(), GetParam().expected);
        return;
    }
    std::string target = project.at("Assignments/A3 - Essay/Sessions/" + GetParam().expected);
    EXPECT_EQ(json_answer(outcome), target);
    EXPECT_EQ(contents_of(target), "doc");
}

// The ending is matched by case and stripped before one is added: .scoreharbour twice becomes
// once, but .SCOREHARBOUR stays and gains another. In .scoreharbour.x the word is not at the end,
// so it is kept and the leading dot goes. The colon and question mark drop out. A name with
// nothing left is refused, quoted as it was sent.
INSTANTIATE_TEST_SUITE_P(Names, SaveSessionToAssignment,
                         ::testing::Values(SessionNameCase{"A3 - Essay final.scoreharbour", "A3 - Essay final.scoreharbour"},
                                           SessionNameCase{"Notes.SCOREHARBOUR", "Notes.SCOREHARBOUR.scoreharbour"},
                                           SessionNameCase{" v2.scoreharbour.scoreharbour ", "v2.scoreharbour"},
                                           SessionNameCase{"A3: draft?", "A3 draft.scoreharbour"},
                                           SessionNameCase{".scoreharbour.x", "scoreharbour.x.scoreharbour"},
                                           SessionNameCase{"   ", "\"   \" is not a usable file name."},
                                           SessionNameCase{".scoreharbour", "\".scoreharbour\" is not a usable file name."}));

TEST(SaveToAssignment, RefusesATakenVersionAndUnknownKindsAndReplacesTheRubric) {
    AssignmentsProject project;
    project.tree.folder("Assignments/A3 - Essay");
    // The file name is fixed, so a second session save hits the same version, while kind and
    // contents vary.
    auto save = [&](const std::string& kind, const std::string& contents) {
        return run(project.host, "save_to_assignment",
                   {{"project", project.root()}, {"assignment", project.at("Assignments/A3 - Essay")}, {"kind", kind},
                    {"fileName", "A3 - Essay - v001"}, {"contents", contents}});
    };
    std::string session = project.at("Assignments/A3 - Essay/Sessions/A3 - Essay - v001.scoreharbour");
    EXPECT_EQ(json_answer(save("session", "first")), session);
    EXPECT_EQ(error_of(save("session", "second")), session + " already exists. Choose another version number.");
    EXPECT_EQ(contents_of(session), "first");

    std::string rubric = project.at("Assignments/A3 - Essay/rubric.json");
    // A rubric goes to rubric.json whatever fileName says, so a later save replaces the earlier
    // one where a session version would be refused.
    EXPECT_EQ(json_answer(save("rubric", "r1")), rubric);
    EXPECT_EQ(json_answer(save("rubric", "r2")), rubric);
    EXPECT_EQ(contents_of(rubric), "r2");
    EXPECT_EQ(error_of(save("Rubric", "x")), "Cannot save a Rubric into an assignment.");
}

TEST(SaveAssignmentDetails, StoresDetailsInTheFoundOrCreatedFolderWithoutRenaming) {
    AssignmentsProject project;
    project.tree.json("Assignments/A2 - Old lab/assignment.json", {{"letter", "A"}, {"number", 2}, {"name", "Old lab"}, {"keep", 1}});
    // No assignment is given, so the folder is found by the code in the title: A2 - Lab leads to
    // A2 - Old lab although the names differ. The description key is filled with the plain text of
    // the HTML, its tags dropped and the ampersand entity decoded.
    Json details = {{"assignmentTitle", "A2 - Lab"}, {"assignmentDescription", "<p>Measure &amp; report</p>"}, {"clos", Json::array()}};
    auto stored = json_answer(run(project.host, "save_assignment_details", {{"project", project.root()}, {"details", details}}));
    EXPECT_EQ(stored, project.at("Assignments/A2 - Old lab"));
    Json file = project.assignment_file("A2 - Old lab");
    EXPECT_EQ(file["name"], "Old lab");
    EXPECT_EQ(file["assignmentTitle"], "A2 - Lab");
    EXPECT_EQ(file["description"], "Measure & report");
    EXPECT_EQ(file["keep"], 1);

    // A null assignment counts as none given. No folder has the code B4, so one is created and
    // named from the title.
    auto fresh = json_answer(run(project.host, "save_assignment_details",
                                 {{"project", project.root()}, {"assignment", nullptr}, {"details", {{"assignmentTitle", "B4 - Map"}}}}));
    EXPECT_EQ(fresh, project.at("Assignments/B4 - Map"));
    EXPECT_EQ(project.assignment_file("B4 - Map")["assignmentTitle"], "B4 - Map");

    // The given path settles the folder, so a null title is accepted here, and the name Map from
    // the earlier title is kept.
    auto into_given = json_answer(run(project.host, "save_assignment_details",
                                      {{"project", project.root()}, {"assignment", fresh}, {"details", {{"assignmentTitle", nullptr}}}}));
    EXPECT_EQ(into_given, fresh);
    EXPECT_EQ(project.assignment_file("B4 - Map")["name"], "Map");

    // The assignmentTitle key has to be present, even if null as above; an object without it and
    // an array are both refused.
    for (const Json& refused : {Json{{"title", "x"}}, Json::array({1})}) {
        EXPECT_EQ(error_of(run(project.host, "save_assignment_details", {{"project", project.root()}, {"details", refused}})),
                  "These are not Assignment Details (no title).");
    }
}

// Pictures in a description can make the details larger than what is read
// back: such a save is refused, and what was saved before stays.
TEST(SaveAssignmentDetails, RefusesDetailsTooLargeToBeReadBack) {
    AssignmentsProject project;
    std::string folder = project.at("Assignments/A1 - Photos");
    project.tree.json("Assignments/A1 - Photos/assignment.json", {{"letter", "A"}, {"number", 1}, {"name", "Photos"}});
    auto save = [&](std::size_t picture_size) {
        Json details = {{"assignmentTitle", "A1 - Photos"},
                        {"assignmentDescription", "<img src=\"data:image/png;base64," + std::string(picture_size, 'A') + "\">"}};
        return run(project.host, "save_assignment_details",
                   {{"project", project.root()}, {"assignment", folder}, {"details", details}});
    };
    ASSERT_TRUE(save(1000).ok());
    // The first save measures what the file holds besides the picture. An A takes one byte in the
    // JSON, so if 1000 of them gave a file of 1300 bytes, the other 300 stay fixed and at_limit is
    // the maximum minus 300, which fills the file exactly.
    std::size_t at_limit = 1000 + max_inspected_file_size - fs::file_size(project.tree / "Assignments/A1 - Photos/assignment.json");
    std::string file = folder + "/assignment.json";

    ASSERT_TRUE(save(at_limit).ok());
    EXPECT_EQ(fs::file_size(file), max_inspected_file_size);
    EXPECT_TRUE(read_assignment_summary(folder).details);  // read back

    // Taken after the save at the limit, so the comparison shows that the refused save, one byte
    // larger, left the latest contents in place.
    std::string before = contents_of(file);
    EXPECT_EQ(error_of(save(at_limit + 1)),
              "Could not save " + file +
                  ": it would be larger than 20 MiB, too large to be read back (pictures in the description take the most room)");
    EXPECT_EQ(contents_of(file), before);
}

}  // namespace
}  // namespace scoreharbour
