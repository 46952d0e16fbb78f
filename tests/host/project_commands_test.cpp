/*
 * Runs host commands by name against a fake host and a throwaway project, then compares the JSON
 * answer or the exact error text and looks at the disk for what was or was not changed. The cases
 * cover saving, writing, keeping and deleting files, the project marker, the folder dialogs,
 * reading and opening, and the scan. Dialog answers are queued on the fake host before the call
 * that uses them, and the opener records what it was asked to open. Several tests reuse one
 * project from step to step, so the order of their calls matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "project_tree.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using testing::contents_of;
using testing::error_of;
using testing::FakeHost;
using testing::json_answer;
using testing::ProjectTree;
using testing::run;
using testing::TestFolder;
using Json = nlohmann::json;

using Project = testing::Course;

// One requested name and its result; whether the command succeeds decides if expected is compared
// as a path or as an error text.
struct SaveNameCase {
    std::string kind;
    std::string file_name;
    std::string expected;  // the written file relative to the project, or the error
};

class SaveToProject : public ::testing::TestWithParam<SaveNameCase> {};

// The answer is the full path of the written file, so a caller learns the name that was really
// used after clean-up.
TEST_P(SaveToProject, WritesUnderAUsableNameInRubricsOrGradebooks) {
    Project project;
    const auto& item = GetParam();
    auto outcome = run(project.host, "save_to_project",
                       {{"project", project.root()}, {"kind", item.kind}, {"fileName", item.file_name}, {"contents", "{\"a\":1}"}});
    // A case that expects a path fails here as well when the command refuses, since the error text
    // cannot equal that path.
    if (!outcome.ok()) {
        EXPECT_EQ(outcome.error(), item.expected);
        return;
    }
    EXPECT_EQ(json_answer(outcome), project.at(item.expected));
    EXPECT_EQ(contents_of(project.tree / item.expected), "{\"a\":1}");  // as handed over
}

// Outer spaces, characters such as ":" and "?", and leading dots or "~" are dropped, so "Week 1:
// Intro?" becomes "Week 1 Intro.json". The extension is matched in lower case only: "a.json.json"
// ends as "a.json", while "a.JSON" gains a second extension. A name with nothing left is refused
// and quoted as it was given, spaces included. The kind is case-sensitive too, so "Rubrics" is
// refused where "rubrics" works.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveToProject,
    ::testing::Values(SaveNameCase{"rubrics", " Essay Rubric.json ", "Rubrics/Essay Rubric.json"},
                      SaveNameCase{"rubrics", ".json", "\".json\" is not a usable file name."},
                      SaveNameCase{"Rubrics", "x", "Files cannot be saved to the Rubrics folder."},
                      SaveNameCase{"exports", "x", "Files cannot be saved to the exports folder."},
                      SaveNameCase{"gradebooks", "a.JSON", "Gradebooks/a.JSON.json"},
                      SaveNameCase{"gradebooks", "a.json.json", "Gradebooks/a.json"},
                      SaveNameCase{"rubrics", "Week 1: Intro?", "Rubrics/Week 1 Intro.json"},
                      SaveNameCase{"rubrics", "..hidden", "Rubrics/hidden.json"},
                      SaveNameCase{"rubrics", "~$lock", "Rubrics/$lock.json"},
                      SaveNameCase{"rubrics", "  ", "\"  \" is not a usable file name."}));

// Steps build on one another: the rubric written first is the one later kept, then deleted, then
// deleted again.
TEST(ProjectFiles, WriteDeleteAndKeepOnlyJsonFilesDirectlyInRubricsOrGradebooks) {
    Project project;
    std::string rubric = project.at("Rubrics/Lab.json");
    // One argument set serves all three commands, contents included, so the refusals below differ
    // only in command and path.
    auto args = [&](const std::string& path) { return Json{{"project", project.root()}, {"path", path}, {"contents", "new"}}; };

    EXPECT_EQ(json_answer(run(project.host, "write_project_file", args(rubric))), rubric);
    EXPECT_EQ(contents_of(rubric), "new");
    // The extension may be in any case here, unlike in save_to_project, and the answer repeats the
    // path as it was passed.
    std::string book = project.at("Gradebooks/./Fall.JSON");
    EXPECT_EQ(json_answer(run(project.host, "write_project_file", args(book))), book);

    // Each path breaks one rule: a subfolder, a leading dot, another extension, a folder of
    // another kind, a folder that is not there, and a place outside the project. All three
    // commands must give the same refusal, which makes 18 calls.
    for (const std::string& refused : {project.at("Rubrics/Old/a.json"), project.at("Rubrics/.hidden.json"),
                                      project.at("Rubrics/a.txt"), project.at("Exports/a.json"),
                                      project.at("Missing/a.json"), (project.temp.path() / "a.json").string()}) {
        for (const char* command : {"write_project_file", "delete_project_file", "keep_project_file_version"}) {
            EXPECT_EQ(error_of(run(project.host, command, args(refused))),
                      refused + " is not a rubric or gradebook file of this project.")
                << command;
        }
    }
    // The project folder is checked before the path, so the error names the folder and not the
    // rubric.
    EXPECT_EQ(error_of(run(project.host, "write_project_file",
                           {{"project", project.temp.path().string()}, {"path", rubric}, {"contents", ""}})),
              project.temp.path().string() + " is not a ScoreHarbour project folder.");

    // Keeping copies the current contents, "new" from the first write, into .history beside the
    // file and answers the copy's path; the original stays in place.
    auto kept = json_answer(run(project.host, "keep_project_file_version", args(rubric)));
    ASSERT_TRUE(kept.is_string()) << kept;
    EXPECT_EQ(fs::path(kept.get<std::string>()).parent_path(), project.tree / "Rubrics/.history");
    EXPECT_EQ(contents_of(kept.get<std::string>()), "new");
    EXPECT_TRUE(fs::exists(rubric));

    // Deleting answers null whether or not the file was there, so repeating the call is harmless.
    EXPECT_EQ(json_answer(run(project.host, "delete_project_file", args(rubric))), nullptr);
    EXPECT_FALSE(fs::exists(rubric));
    EXPECT_EQ(json_answer(run(project.host, "delete_project_file", args(rubric))), nullptr);  // already gone

    // With no file to keep, the answer is an empty string and not an error, and no empty .history
    // folder is left behind.
    std::string never = project.at("Gradebooks/never.json");
    EXPECT_EQ(json_answer(run(project.host, "keep_project_file_version", args(never))), "");
    EXPECT_FALSE(fs::exists(project.tree / "Gradebooks/.history"));
}

// The link's own name and place satisfy the path rule, so only a look at the file type can stop
// the copy. It is treated like a missing file: an empty answer and no .history, hence no copy of
// the outside contents in the project.
TEST(ProjectFiles, KeepingAVersionNeverFollowsALinkOutOfTheProject) {
    Project project;
    project.outside.file("private.json", "{\"secret\": 1}");
    std::string link = project.tree.link("Rubrics/Private.json", project.outside / "private.json").string();
    EXPECT_EQ(json_answer(run(project.host, "keep_project_file_version", {{"project", project.root()}, {"path", link}})), "");
    EXPECT_FALSE(fs::exists(project.tree / "Rubrics/.history"));
}

// A link is left alone without an error, so a null answer does not prove that the path is gone.
TEST(ProjectFiles, DeletingTakesOnlyARegularFileNeverALink) {
    Project project;
    project.outside.file("private.json", "{}");
    fs::create_directories(project.outside / "folder.json");
    auto args = [&](const fs::path& path) { return Json{{"project", project.root()}, {"path", path.string()}}; };
    // The targets are a file, a folder and nothing at all, since a check that follows links would
    // see each of them differently.
    for (const auto& [name, target] : std::vector<std::pair<std::string, fs::path>>{
             {"Rubrics/ToFile.json", project.outside / "private.json"},
             {"Rubrics/ToFolder.json", project.outside / "folder.json"},
             {"Gradebooks/Dangling.json", project.outside / "gone.json"},
         }) {
        fs::path link = project.tree.link(name, target);
        EXPECT_EQ(json_answer(run(project.host, "delete_project_file", args(link))), nullptr) << name;
        // symlink_status looks at the link itself; fs::exists would follow it and report the
        // dangling one as missing.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << name;
    }
    EXPECT_TRUE(fs::exists(project.outside / "private.json"));
}

// Covers the rewritten marker first, then the order in which bad input is reported.
TEST(SetProjectCategories, ReplacesCategoriesAndKeepsEveryOtherKey) {
    Project project;
    project.tree.file("scoreharbour-project.json", R"({"name":"Course","zeta":{"b":1,"a":2},"categories":[1]})");
    Json categories = {{"rubrics", {"Essays"}}, {"assignments", Json::array()}};
    EXPECT_EQ(json_answer(run(project.host, "set_project_categories", {{"project", project.root()}, {"categories", categories}})),
              nullptr);
    std::string written = contents_of(project.tree / "scoreharbour-project.json");
    Json marker = Json::parse(written);
    EXPECT_EQ(marker["categories"], categories);
    EXPECT_EQ(marker["zeta"], (Json{{"a", 2}, {"b", 1}}));
    // The whole file is rewritten with two-space indentation and sorted keys, so "zeta" now lists
    // "a" before "b" although the input had them the other way round.
    EXPECT_EQ(written, marker.dump(2));

    auto set = [&](const Json& value) {
        return error_of(run(project.host, "set_project_categories", {{"project", project.root()}, {"categories", value}}));
    };
    // The marker is already broken here, yet the error is about the categories: the argument is
    // checked before the marker is parsed.
    project.tree.file("scoreharbour-project.json", "{broken");
    EXPECT_EQ(set(Json::array()), "Categories must be an object.");
    std::string marker_file = project.at("scoreharbour-project.json");
    EXPECT_EQ(set(Json::object()), marker_file + " is not valid JSON (syntax error at line 1, column 2: invalid literal)");
    // Valid JSON is not enough, as an array has no keys to keep or replace.
    project.tree.file("scoreharbour-project.json", "[]");
    EXPECT_EQ(set(Json::object()), marker_file + " is not a JSON object.");
}

// Each dialog takes one queued answer, and an empty queue counts as a cancelled dialog, so answers
// must be pushed just before the call meant to use them.
TEST(ProjectFolders, CreatePickAndMakeThroughTheFolderDialog) {
    TestFolder temp;
    FakeHost host;
    host.dialogs.folder_answers.push_back(platform::PickedEntry{temp.path().string(), true});
    auto created = json_answer(run(host, "create_project_folder", {{"name", "  Intro: Week 1  "}}));
    ASSERT_EQ(host.dialogs.folders.size(), 1u);
    // The title shows the cleaned name, the same one the folder and its marker get, so the user
    // sees the final name before choosing.
    EXPECT_EQ(host.dialogs.folders[0].title, "Create Project: choose where to put \"Intro Week 1\"");
    EXPECT_FALSE(host.dialogs.folders[0].start_folder);
    EXPECT_EQ(created, (temp.path() / "Intro Week 1").string());
    EXPECT_TRUE(fs::is_regular_file(temp.path() / "Intro Week 1/scoreharbour-project.json"));
    EXPECT_EQ(ProjectTree::read_json(temp.path() / "Intro Week 1/scoreharbour-project.json")["name"], "Intro Week 1");

    // The queue is empty, so a cancelled dialog would have answered null; the error shows that the
    // name is judged first.
    EXPECT_EQ(error_of(run(host, "create_project_folder", {{"name", "???"}})), "\"???\" cannot be used as a folder name.");
    EXPECT_EQ(json_answer(run(host, "create_project_folder", {{"name", "x"}})), nullptr);  // cancelled
    host.dialogs.folder_answers.push_back(platform::PickedEntry{"sftp://host/x", false});
    EXPECT_EQ(error_of(run(host, "create_project_folder", {{"name", "x"}})), "Unsupported location: sftp://host/x");

    // Picking only answers the chosen path: this folder has no marker of its own and is still
    // accepted.
    host.dialogs.folder_answers.push_back(platform::PickedEntry{temp.path().string(), true});
    EXPECT_EQ(json_answer(run(host, "pick_project_folder", Json::object())), temp.path().string());
    EXPECT_EQ(host.dialogs.folders.back().title, "Set Project: choose the project folder");
    EXPECT_EQ(json_answer(run(host, "pick_project_folder", Json::object())), nullptr);

    auto plain = temp.path() / "Plain";
    fs::create_directories(plain);
    // The trailing slash matters, because the last component of such a path is empty; the name
    // must still come out as "Plain".
    EXPECT_EQ(json_answer(run(host, "make_project_folder", {{"path", plain.string() + "/"}})), nullptr);
    EXPECT_EQ(ProjectTree::read_json(plain / "scoreharbour-project.json")["name"], "Plain");
    EXPECT_TRUE(fs::is_directory(plain / "Class Lists"));
    EXPECT_EQ(error_of(run(host, "make_project_folder", {{"path", (temp.path() / "none").string()}})),
              (temp.path() / "none").string() + " is not a folder.");
}

// These commands get a path and no project, so the project has to be found from the path itself.
TEST(ProjectFileAccess, ReadsAndOpensOnlyRegularFilesInsideAProject) {
    Project project;
    // The length is given because the first byte is zero and would otherwise end the string at
    // once: three bytes plus the five of " text" make 8.
    std::string bytes("\x00\x01\xff text", 8);
    auto inside = project.tree.file("Class Lists/Deep/list.xlsx", bytes);
    auto outside = project.tree.file("../secret.txt", "secret");
    // By name this lies inside the project, but its target does not, and the target decides.
    auto link_out = project.tree.link("Rubrics/escape.json", outside);

    auto read = run(project.host, "read_project_file", {{"path", inside.string()}});
    ASSERT_TRUE(read.ok()) << read.error();
    // The file comes back as raw bytes and not as JSON; get_if gives null for any other kind of
    // answer, so the assertion must precede the dereference.
    const auto* raw = std::get_if<RawAnswer>(&read.value());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::string(raw->bytes.begin(), raw->bytes.end()), bytes);

    for (const fs::path& refused : {outside, link_out}) {
        EXPECT_EQ(error_of(run(project.host, "read_project_file", {{"path", refused.string()}})),
                  "Could not open " + refused.string() + ": it does not lie inside a ScoreHarbour project folder");
        EXPECT_EQ(error_of(run(project.host, "open_project_file", {{"path", refused.string()}})),
                  refused.string() + " is not a file of a ScoreHarbour project folder.");
    }
    std::string folder = project.at("Rubrics");
    EXPECT_EQ(error_of(run(project.host, "read_project_file", {{"path", folder}})),
              "Could not open " + folder + ": not a regular file");
    // Only the start is compared, leaving the reason that follows open.
    EXPECT_TRUE(error_of(run(project.host, "read_project_file", {{"path", project.at("none.txt")}}))
                    .starts_with("Could not open " + project.at("none.txt") + ": "));
    EXPECT_EQ(error_of(run(project.host, "open_project_file", {{"path", folder}})),
              folder + " was not found (it may have been moved or deleted).");
    // Must stand before the successful calls below, as it proves that no refused path reached the
    // opener.
    EXPECT_TRUE(project.host.opener.opened.empty());

    EXPECT_EQ(json_answer(run(project.host, "open_project_file", {{"path", inside.string()}})), nullptr);
    EXPECT_EQ(json_answer(run(project.host, "open_project_folder", {{"path", folder}})), nullptr);
    EXPECT_EQ(project.host.opener.opened, (std::vector<std::string>{inside.string(), folder}));
    EXPECT_EQ(error_of(run(project.host, "open_project_folder", {{"path", inside.string()}})),
              inside.string() + " is not a folder.");
    // The opener's own message is passed on unchanged as the command's error.
    project.host.opener.failure = "No application is registered for this file";
    EXPECT_EQ(error_of(run(project.host, "open_project_file", {{"path", inside.string()}})),
              "No application is registered for this file");
}

// A fresh project has all its standard folders and no rubrics, so the one file added here accounts
// for the whole count.
TEST(ScanProjectFolder, AnswersTheScanAsJson) {
    Project project;
    project.tree.json("Rubrics/r.json", {{"criteria", Json::array()}});
    auto scan = json_answer(run(project.host, "scan_project_folder", {{"path", project.root()}}));
    EXPECT_EQ(scan["isProject"], true);
    EXPECT_EQ(scan["rubrics"].size(), 1u);
    EXPECT_EQ(scan["missingFolders"], Json::array());
    std::string gone = project.at("gone");
    EXPECT_EQ(error_of(run(project.host, "scan_project_folder", {{"path", gone}})),
              gone + " is not a folder (it may have been moved or deleted).");
}

}  // namespace
}  // namespace scoreharbour
