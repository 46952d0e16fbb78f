/*
 * Checks where file and folder choosers open when the caller names no folder. StartFolders
 * remembers the project, the last choice and the document in use; StartFolderDialogs puts the
 * resulting folder into a request on its way to the inner dialogs and learns from what is picked.
 * The fake dialogs record the requests they get, and the tests read the start folder from there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "command_calls.h"
#include "dialogs/start_folders.h"
#include "fake_platform.h"
#include "test_folder.h"

namespace scoreharbour {
namespace {

using testing::FakeDialogs;
using testing::FakeFolders;
using testing::TestFolder;
namespace fs = std::filesystem;

// Declaration order matters: members are initialized in it, and start and dialogs are built from
// the ones above them.
struct Choosers {
    FakeFolders folders;
    FakeDialogs scripted;
    StartFolders start{folders};
    StartFolderDialogs dialogs{scripted, start};

    std::optional<fs::path> next_open_start() {
        dialogs.open_files({"Open", std::nullopt, {}, false});
        return scripted.opens.back().start_folder;
    }
};

TEST(StartFolders, TheDocumentsFolderThenTheProjectThenTheLastChoiceThenTheDocumentInUse) {
    TestFolder home;
    Choosers choosers;
    EXPECT_EQ(choosers.next_open_start(), std::nullopt);  // no Documents folder at all

    choosers.folders.documents_folder = home / "Documents";
    fs::create_directories(home / "Documents");
    EXPECT_EQ(choosers.next_open_start(), home / "Documents");
    fs::create_directories(home / "Documents/ScoreHarbour");
    EXPECT_EQ(choosers.next_open_start(), home / "Documents");  // never the program's own data folder

    fs::create_directories(home / "Documents/Physics");
    choosers.start.project_in_use(home / "Documents/Physics");
    EXPECT_EQ(choosers.next_open_start(), home / "Documents/Physics");

    fs::create_directories(home / "exports");
    choosers.scripted.save_answers.push_back(platform::PickedEntry{(home / "exports/grades.csv").string(), true});
    choosers.dialogs.save_file({"Save As", std::nullopt, "grades.csv", {}, true});
    // This chooser still opens in the project, because its pick is known only after it closes;
    // from then on the picked file's folder, exports, takes over.
    EXPECT_EQ(choosers.scripted.saves.back().start_folder, home / "Documents/Physics");
    EXPECT_EQ(choosers.next_open_start(), home / "exports");

    choosers.scripted.folder_answers.push_back(platform::PickedEntry{"https://example.org/share", false});
    choosers.dialogs.pick_folder(platform::FolderRequest{"Set Project", std::nullopt});
    EXPECT_EQ(choosers.next_open_start(), home / "exports");  // what is not local is not remembered

    fs::create_directories(home / "course");
    choosers.start.document_in_use(home / "course/quiz.scoreharbour");
    EXPECT_EQ(choosers.next_open_start(), home / "course");
    choosers.dialogs.pick_folder(platform::FolderRequest{"Set Project", home / "Documents"});
    EXPECT_EQ(choosers.scripted.folders.back().start_folder, home / "Documents");  // the caller's own folder wins

    // Existence counts when the folder is asked for, not when it was remembered, so course is
    // passed over and the earlier choice, exports, returns.
    fs::remove_all(home / "course");  // gone: the next one in line
    EXPECT_EQ(choosers.next_open_start(), home / "exports");
}

TEST(StartFolders, NeverTheWorkingFolder) {
    TestFolder home;
    Choosers choosers;
    // Relative names would resolve against the working folder, which says nothing about where the
    // user's files are, so none of the three is taken up.
    choosers.start.document_in_use("quiz.scoreharbour");
    choosers.start.chosen("notes", true);
    choosers.start.project_in_use("Physics");
    EXPECT_EQ(choosers.next_open_start(), std::nullopt);
}

TEST(StartFolders, AScannedProjectIsWhereChoosersOpenAndAPlainFolderIsNot) {
    TestFolder home;
    testing::FakeHost host;
    host.folders.documents_folder = home / "Documents";
    fs::create_directories(home / "Documents");
    fs::create_directories(home / "plain");
    // The scan succeeds on a plain folder too, yet the start folder stays at Documents. Below,
    // Physics is made a project before its scan, and the start folder follows.
    ASSERT_TRUE(testing::run(host, "scan_project_folder", {{"path", (home / "plain").string()}}).ok());
    EXPECT_EQ(host.start_folders.start_folder(), home / "Documents");

    fs::create_directories(home / "Physics");
    ASSERT_TRUE(testing::run(host, "make_project_folder", {{"path", (home / "Physics").string()}}).ok());
    ASSERT_TRUE(testing::run(host, "scan_project_folder", {{"path", (home / "Physics").string()}}).ok());
    EXPECT_EQ(host.start_folders.start_folder(), home / "Physics");
}

}  // namespace
}  // namespace scoreharbour
