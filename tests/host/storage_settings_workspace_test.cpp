/*
 * Runs the storage commands against a Documents folder inside a temporary folder and checks both
 * the answer and what is left on disk. StorageHost says where the files belong; a typical test
 * plants a file or leaves it out, runs a command and compares. Settings are a map of strings,
 * written in one fixed form. The workspace is kept as the exact text received, once it has proved
 * to be a single JSON value, and a damaged one can be moved aside under a name made from the
 * current second.
 */
#include <gtest/gtest.h>

#include <string>

#include "command_calls.h"
#include "storage/clock.h"
#include "storage/settings_store.h"
#include "storage/workspace_store.h"

namespace scoreharbour {
namespace {

namespace fs = std::filesystem;
using testing::contents_of;
using testing::DocumentsHost;
using testing::json_answer;
using testing::TestFolder;

// The data folder's files, under the test's own Documents folder.
struct StorageHost : DocumentsHost {
    // The page sends the workspace's text as the request body.
    CommandOutcome write_workspace(std::string_view text) { return testing::run_raw(host, "write_workspace", text); }
    // The folder names are spelled out here rather than asked of storage_info, so that command is
    // compared with an independent answer.
    fs::path data() const { return folder / "Documents" / "ScoreHarbour"; }
    fs::path settings_file() const { return data() / "Settings" / "settings.json"; }
    fs::path workspace_file() const { return data() / "Current Work" / "workspace.json"; }
};

TEST(StorageInfo, NamesTheThreePathsAndCreatesNothing) {
    StorageHost storage;
    auto info = storage.run("storage_info");
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(json_answer(info), (Json{{"dataDir", storage.data().string()},
                                       {"workspaceFile", storage.workspace_file().string()},
                                       {"settingsFile", storage.settings_file().string()}}));
    // Asking for the paths must leave the disk alone; not even the Documents folder may appear.
    EXPECT_FALSE(fs::exists(storage.folder / "Documents"));
}

TEST(StorageCommands, WithoutADocumentsFolderEachSaysSo) {
    StorageHost storage;
    storage.host.folders.documents_folder.reset();
    // write_workspace is not in this table because it takes a raw body instead of JSON arguments;
    // it is checked after the loop.
    for (auto [name, args] : std::vector<std::pair<std::string, Json>>{
             {"storage_info", Json::object()},
             {"read_settings", Json::object()},
             {"write_settings", {{"settings", Json::object()}}},
             {"read_workspace", Json::object()},
             {"set_aside_workspace", Json::object()}}) {
        auto outcome = storage.run(name, args);
        ASSERT_FALSE(outcome.ok()) << name;
        EXPECT_EQ(outcome.error(), "Could not find the Documents folder: unknown path") << name;
    }
    EXPECT_EQ(storage.write_workspace("{}").error(), "Could not find the Documents folder: unknown path");
}

// The bytes are the whole expected file, so indentation, key order and the lack of a final line
// break are all part of the case.
struct RenderCase {
    SettingsMap settings;
    std::string bytes;
};

void PrintTo(const RenderCase& item, std::ostream* out) { *out << item.bytes; }

class SettingsFileForm : public ::testing::TestWithParam<RenderCase> {};

TEST_P(SettingsFileForm, IsWrittenByteForByteAndReadsBackTheSame) {
    StorageHost storage;
    // Starts as an object because the empty case adds no key, and a default Json would stay null.
    Json settings = Json::object();
    for (const auto& [key, value] : GetParam().settings) settings[key] = value;
    auto written = storage.run("write_settings", {{"settings", settings}});
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_TRUE(json_answer(written).is_null());
    EXPECT_EQ(contents_of(storage.settings_file()), GetParam().bytes);

    auto read = storage.run("read_settings");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(json_answer(read), settings);
    // Writes back exactly what reading answered. The same bytes again mean that a read followed by
    // a write changes nothing in the file.
    ASSERT_TRUE(storage.run("write_settings", {{"settings", json_answer(read)}}).ok());
    EXPECT_EQ(contents_of(storage.settings_file()), GetParam().bytes);
}

// Keys are ordered by their bytes: "B" (42) comes before "a" (61), and "z" (7A) before "é", whose
// first byte is C3. Control characters below U+0020 are escaped, in the short form where JSON has
// one, while the solidus, U+007F and letters beyond ASCII are written as they are.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFileForm,
    ::testing::Values(
        RenderCase{{}, "{}"},
        RenderCase{{{"b", "2"}, {"a", "1"}, {"B", "3"}}, "{\n  \"B\": \"3\",\n  \"a\": \"1\",\n  \"b\": \"2\"\n}"},
        RenderCase{{{"scoreharbour.lastPage", "home"}}, "{\n  \"scoreharbour.lastPage\": \"home\"\n}"},
        RenderCase{{{"text", "line\nbreak \"q\" back\\slash /solidus\ttab\b\f\r"}},
                   "{\n  \"text\": \"line\\nbreak \\\"q\\\" back\\\\slash /solidus\\ttab\\b\\f\\r\"\n}"},
        RenderCase{{{"ctl", std::string("\x01\x1f\x7f", 3)}}, "{\n  \"ctl\": \"\\u0001\\u001f\x7f\"\n}"},
        RenderCase{{{"é", "café ✓"}, {"z", ""}}, "{\n  \"z\": \"\",\n  \"é\": \"café ✓\"\n}"}));

TEST(ReadSettings, NoFileGivesTheEmptyMapAndCreatesNothing) {
    StorageHost storage;
    auto read = storage.run("read_settings");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(json_answer(read), Json::object());
    // Reading must not prepare the folders for a later write.
    EXPECT_FALSE(fs::exists(storage.data()));
}

TEST(ReadSettings, AKeyGivenTwiceKeepsTheLaterValue) {
    StorageHost storage;
    // The white space around the object, including the line break and tab at the end, must not
    // count as damage.
    storage.folder.write("Documents/ScoreHarbour/Settings/settings.json", " {\"k\": \"first\", \"k\": \"second\"}\r\n\t");
    auto read = storage.run("read_settings");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(json_answer(read), (Json{{"k", "second"}}));
}

TEST(ReadSettings, ADamagedFileIsReportedAndLeftAlone) {
    // Damage is more than bad syntax: a number, a null or a nested object as a value is refused
    // too, as is a second value after the first. An empty file is damaged, whereas a missing one
    // reads as the empty map.
    for (std::string text : {"{\"a\": 1}", "[\"a\"]", "\"text\"", "", "   ", "{\"a\": \"1\"} {}", "{\"a\": \"1\",}",
                             "{\"a\": {\"b\": \"c\"}}", "{\"a\": null}"}) {
        // Made anew for each text, so no case sees a file left by the one before.
        StorageHost storage;
        auto file = storage.folder.write("Documents/ScoreHarbour/Settings/settings.json", text);
        auto read = storage.run("read_settings");
        ASSERT_FALSE(read.ok()) << text;
        // rfind with position 0 gives 0 only if the message starts with this text. The reason that
        // follows differs from case to case.
        EXPECT_EQ(read.error().rfind("Settings file " + file.string() + " is damaged: ", 0), 0u) << read.error();
        EXPECT_EQ(contents_of(file), text);
    }
}

TEST(ReadSettings, TellsWhatIsWrongInItsOwnWords) {
    EXPECT_EQ(parse_settings("{\"a\": 1}").error(), "the value of \"a\" is a number, not a string");
    EXPECT_EQ(parse_settings("[]").error(), "expected an object at the top level, found an array");
    // Only the position is compared here, not the wording around it.
    EXPECT_NE(parse_settings("").error().find("line 1, column 1"), std::string::npos) << parse_settings("").error();
}

TEST(ReadSettings, AFileThatCannotBeReadIsNotCalledDamaged) {
    StorageHost storage;
    // Puts a folder where the file belongs. Reading it fails even for root, whom file modes would
    // not stop.
    fs::create_directories(storage.settings_file());
    auto read = storage.run("read_settings");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "Could not read " + storage.settings_file().string() + ": Is a directory");
}

struct WorkspaceCase {
    std::string contents;
    bool accepted;
};

// Cut to 40 bytes so that the deeply nested cases do not fill the test output.
void PrintTo(const WorkspaceCase& item, std::ostream* out) { *out << "\"" << item.contents.substr(0, 40) << "\""; }

class WorkspaceAcceptance : public ::testing::TestWithParam<WorkspaceCase> {};

TEST_P(WorkspaceAcceptance, StoresAnyOneJsonValueExactlyAndRefusesTheRest) {
    StorageHost storage;
    // Planted first so that a refused write can be seen to leave the earlier work untouched.
    const std::string old_text = "{\"old\": true}";
    storage.folder.write("Documents/ScoreHarbour/Current Work/workspace.json", old_text);
    auto written = storage.write_workspace(GetParam().contents);
    if (GetParam().accepted) {
        ASSERT_TRUE(written.ok()) << written.error();
        EXPECT_EQ(contents_of(storage.workspace_file()), GetParam().contents);
        auto read = storage.run("read_workspace");
        ASSERT_TRUE(read.ok());
        // The answer is the text as a JSON string, not the parsed value: a workspace of 42 comes
        // back as "42".
        EXPECT_EQ(json_answer(read), GetParam().contents);
        return;
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().rfind("Refusing to save invalid session data: ", 0), 0u) << written.error();
    EXPECT_EQ(contents_of(storage.workspace_file()), old_text);
}

// Nesting is accepted up to 127 levels and refused at 128. Spellings such as 1.50, 1e2 and -0 must
// survive, which parsing and writing out again could change. A byte order mark in front is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, WorkspaceAcceptance,
    ::testing::Values(WorkspaceCase{"42", true}, WorkspaceCase{"null", true}, WorkspaceCase{"\"text\"", true},
                      WorkspaceCase{"{\n    \"b\": 1.50,\n  \"a\": [1e2, -0]\n}\n", true},
                      WorkspaceCase{" \t\r\n[true] \n", true},
                      WorkspaceCase{std::string(127, '[') + std::string(127, ']'), true},
                      WorkspaceCase{std::string(128, '[') + std::string(128, ']'), false},
                      WorkspaceCase{"", false}, WorkspaceCase{"   ", false}, WorkspaceCase{"{} x", false},
                      WorkspaceCase{"{\"a\":1}{\"b\":2}", false}, WorkspaceCase{"{'a': 1}", false},
                      WorkspaceCase{"[1,]", false}, WorkspaceCase{"\xef\xbb\xbf{}", false}));

TEST(WriteWorkspace, SaysWhereTheFaultIs) {
    StorageHost storage;
    auto written = storage.write_workspace("{\n  \"a\": 1,\n  oops\n}");
    ASSERT_FALSE(written.ok());
    // Two blanks stand before "oops" on the third line, so the fault is at column 3.
    EXPECT_NE(written.error().find("line 3, column 3"), std::string::npos) << written.error();
    // The reader stops inside the "é": the sentence holds none of its bytes.
    auto cut = storage.write_workspace("[\"a\", é]");
    // The text before the "é" fills columns 1 to 6, which puts its first byte at column 7.
    EXPECT_EQ(cut.error(), "Refusing to save invalid session data: syntax error at line 1, column 7: invalid literal");
    // Holds two faults, a brace where a key must stand and nesting beyond the limit. Only the line
    // is compared, so a report of either one passes.
    auto deep = storage.write_workspace("[" + std::string(200, '{'));
    ASSERT_FALSE(deep.ok());
    EXPECT_NE(deep.error().find("line 1"), std::string::npos) << deep.error();
    // The same contents wrapped in JSON arguments are refused, because the command wants the text
    // itself as the body.
    EXPECT_EQ(storage.run("write_workspace", {{"contents", "{}"}}).error(), "Expected file contents");
}

TEST(ReadWorkspace, AnswersNullWithoutAFileAndAnyTextUnchanged) {
    StorageHost storage;
    auto absent = storage.run("read_workspace");
    ASSERT_TRUE(absent.ok());
    // Null stands for a missing file and so stays distinct from any text a file may hold.
    EXPECT_TRUE(json_answer(absent).is_null());
    storage.folder.write("Documents/ScoreHarbour/Current Work/workspace.json", "not json, edited by hand");
    // write_workspace would refuse this text, but reading does not judge it.
    EXPECT_EQ(json_answer(storage.run("read_workspace")), "not json, edited by hand");
}

// Damaged outside the program: bytes that are no text read as U+FFFD, so the
// page restores the work or sets the file aside rather than being refused it.
TEST(ReadWorkspace, AnswersBytesThatAreNoTextAsReplacementCharacters) {
    StorageHost storage;
    // E9 announces a three-byte sequence, yet a quote follows. The lone byte becomes one U+FFFD
    // and the quote is kept.
    storage.folder.write("Documents/ScoreHarbour/Current Work/workspace.json", "{\"sessionName\": \"Caf\xE9\"}");
    auto read = storage.run("read_workspace");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(json_answer(read), "{\"sessionName\": \"Caf\uFFFD\"}");
    storage.folder.write("Documents/ScoreHarbour/Current Work/workspace.json", "\xFF\xFE{");
    EXPECT_EQ(json_answer(storage.run("read_workspace")), "\uFFFD\uFFFD{");
    std::filesystem::remove(storage.workspace_file());
    // A folder now has the file's name, so there is something there that cannot be read. That must
    // be an error, not the null of a missing file.
    std::filesystem::create_directories(storage.workspace_file());
    auto unreadable = storage.run("read_workspace");
    ASSERT_FALSE(unreadable.ok());
    EXPECT_EQ(unreadable.error(), "Could not read " + storage.workspace_file().string() + ": Is a directory");
}

TEST(SetAsideWorkspace, WithoutAFileDoesNothing) {
    StorageHost storage;
    auto outcome = storage.run("set_aside_workspace");
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(json_answer(outcome).is_null());
    EXPECT_FALSE(fs::exists(storage.data()));
}

TEST(SetAsideWorkspace, MovesTheFileAsideAndThenReadingAnswersNull) {
    StorageHost storage;
    storage.folder.write("Documents/ScoreHarbour/Current Work/workspace.json", "damaged");
    // The command reads the clock itself, so its second is only known to lie between the readings
    // before and after it.
    auto before = seconds_since_epoch();
    ASSERT_TRUE(storage.run("set_aside_workspace").ok());
    auto after = seconds_since_epoch();
    EXPECT_TRUE(json_answer(storage.run("read_workspace")).is_null());
    int found = 0;
    for (const auto& entry : fs::directory_iterator(storage.data() / "Current Work")) {
        auto name = entry.path().filename().string();
        bool in_time = false;
        // The second may change while the command runs, so each name from before to after is
        // accepted.
        for (auto second = before; second <= after; ++second) in_time |= name == damaged_workspace_name(second);
        EXPECT_TRUE(in_time) << name;
        EXPECT_EQ(contents_of(entry.path()), "damaged");
        ++found;
    }
    // Without this count an empty folder would pass, since the loop would check nothing.
    EXPECT_EQ(found, 1);
}

TEST(SetAsideWorkspace, ASecondCopyInTheSameSecondNeverReplacesTheFirst) {
    TestFolder folder;
    auto workspace = folder / "Current Work" / "workspace.json";
    folder.write("Current Work/workspace.json", "first");
    // Calls the function below the command with a fixed second, so that both moves want the same
    // name whatever the clock says.
    ASSERT_TRUE(set_aside_workspace_file(workspace, 1700000000).ok());
    folder.write("Current Work/workspace.json", "second");
    ASSERT_TRUE(set_aside_workspace_file(workspace, 1700000000).ok());
    EXPECT_EQ(contents_of(folder / "Current Work" / "workspace-damaged-1700000000.json"), "first");
    // The second copy gets a number before its extension instead of overwriting the first.
    EXPECT_EQ(contents_of(folder / "Current Work" / "workspace-damaged-1700000000 (2).json"), "second");
    EXPECT_FALSE(fs::exists(workspace));
}

}  // namespace
}  // namespace scoreharbour
