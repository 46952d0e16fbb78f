/*
 * Covers how a document named on the command line reaches the page: its extension is read, one
 * argument is chosen, and the path is handed out once or, when a second instance starts, sent as
 * an event. The last tests cover the fallback that shows a window still hidden after a delay.
 * Documents are real files in a TestFolder, while FakeHost records window calls and events.
 */
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "files/launch_file.h"
#include "lib/startup.h"
#include "test_folder.h"
#include "wait_limit.h"

namespace scoreharbour {
namespace {

using testing::FakeHost;
using testing::kWaitLimit;
using testing::TestFolder;

// Both kinds of slash separate components, and a trailing one is ignored. A dot at the start or at
// the end of the name gives no extension, and the case of the letters is kept.
TEST(LaunchExtension, ReadsTheLastComponentOnly) {
    struct Case {
        const char* argument;
        const char* extension;
    } cases[] = {
        {"report.JSON", "JSON"},       {"a/b.c/notes", ""},     {".json", ""},
        {"dir\\x.scoreharbour", "scoreharbour"}, {"x.json/", "json"}, {"..", ""},
        {"notes.json.bak", "bak"},     {"a.", ""},              {"", ""},
    };
    for (const auto& item : cases) EXPECT_EQ(launch_extension(item.argument), item.extension) << item.argument;
}

TEST(FindLaunchFile, TakesTheFirstExistingDocumentAfterTheProgramElseTheFirstNamed) {
    TestFolder folder;
    folder.write("report.JSON", "{}");
    folder.write("b.json", "{}");
    folder.write(".json", "{}");
    folder.write("notes.json.bak", "{}");
    folder.write("first.scoreharbour", "{}");
    // A directory with a fitting extension exists but is no document to open, so it is returned
    // only when nothing better is named.
    std::filesystem::create_directories(folder / "results.json");
    const auto& cwd = folder.path();
    auto at = [&](const char* name) { return (cwd / name).string(); };

    using Args = std::vector<std::string>;
    EXPECT_EQ(find_launch_file({"prog", "report.JSON"}, cwd), at("report.JSON"));
    EXPECT_EQ(find_launch_file({"prog", "a.scoreharbour", "b.json"}, cwd), at("b.json"));
    // No readable document: the first one named is handed over, to be reported.
    EXPECT_EQ(find_launch_file(Args{"prog", "results.json", ".json", "notes.json.bak"}, cwd), at("results.json"));
    EXPECT_EQ(find_launch_file(Args{"prog", "gone.json", "missing.scoreharbour"}, cwd), at("gone.json"));
    EXPECT_EQ(find_launch_file(Args{"prog", ".json", "notes.json.bak"}, cwd), std::nullopt);
    // The first argument is the program and is skipped even when it names an existing document.
    EXPECT_EQ(find_launch_file(Args{at("first.scoreharbour")}, cwd), std::nullopt);
    EXPECT_EQ(find_launch_file({"prog", "--flag", at("b.json")}, cwd), at("b.json"));
    EXPECT_EQ(find_launch_file(Args{}, cwd), std::nullopt);
}

// A name that is not UTF-8 keeps its place among the arguments but cannot reach
// the page as itself: it is handed over as read, only when nothing can be opened.
TEST(FindLaunchFile, ReadsANameThatIsNoTextOnlyToReportIt) {
    TestFolder folder;
    folder.write("b.json", "{}");
    folder.write("caf\xE9.json", "{}");
    const auto& cwd = folder.path();
    using Args = std::vector<std::string>;
    EXPECT_EQ(find_launch_file(Args{"\xFFprog", "b.json"}, cwd), (cwd / "b.json").string());
    // The name that is not UTF-8 exists and comes first, yet the later file wins because its path
    // can be passed on unchanged.
    EXPECT_EQ(find_launch_file(Args{"prog", "caf\xE9.json", "b.json"}, cwd), (cwd / "b.json").string());
    // The byte E9 is not valid UTF-8 here and becomes the replacement character U+FFFD, so the
    // result can be shown in a message but no longer names the file on disk.
    EXPECT_EQ(find_launch_file(Args{"prog", "caf\xE9.json"}, cwd), (cwd / "caf\uFFFD.json").string());
    EXPECT_EQ(find_launch_file(Args{"prog", "\xFF.txt"}, cwd), std::nullopt);
}

TEST(LaunchFile, IsHandedOutOnce) {
    LaunchFile launch(std::string("/x/report.json"));
    EXPECT_EQ(launch.take(), "/x/report.json");
    // Taking the path empties the holder.
    EXPECT_EQ(launch.take(), std::nullopt);
}

TEST(SecondInstance, FocusesAndHandsOverTheDocument) {
    TestFolder folder;
    folder.write("b.json", "{}");
    FakeHost host;
    host.window.visible = false;
    // The relative b.json is resolved against the folder passed along, not against that of the
    // running process.
    on_second_instance(host.context, {"prog", "b.json"}, folder.path().string());
    EXPECT_EQ(host.window.calls, (std::vector<std::string>{"unminimize", "focus"}));
    EXPECT_FALSE(host.window.visible);  // a hidden window stays hidden
    ASSERT_EQ(host.events.sent.size(), 1u);
    EXPECT_EQ(host.events.sent[0].first, "open-file");
    EXPECT_EQ(host.events.sent[0].second, (folder.path() / "b.json").string());

    FakeHost quiet;
    on_second_instance(quiet.context, {"prog"}, folder.path().string());
    EXPECT_TRUE(quiet.events.sent.empty());

    FakeHost windowless;
    windowless.window.present = false;
    on_second_instance(windowless.context, {"prog", "b.json"}, folder.path().string());
    EXPECT_TRUE(windowless.window.calls.empty());
    EXPECT_EQ(windowless.events.sent.size(), 1u);
}

TEST(ShowFallback, ShowsOnlyAWindowThatIsStillHidden) {
    FakeHost hidden;
    show_window_if_hidden(hidden.window);
    EXPECT_EQ(hidden.window.calls, (std::vector<std::string>{"show", "focus"}));

    FakeHost shown;
    shown.window.visible = true;
    show_window_if_hidden(shown.window);
    EXPECT_TRUE(shown.window.calls.empty());

    FakeHost silent;
    // When the visibility cannot be learned, the window is left alone as if it were shown.
    silent.window.answers_visibility = false;
    show_window_if_hidden(silent.window);
    EXPECT_TRUE(silent.window.calls.empty());
}

TEST(ShowFallback, RunsOnTheMainThreadAfterTheDelay) {
    FakeHost host;
    setup_app(host.context, std::chrono::milliseconds(20));
    // The wait has a limit, so a fallback that is not scheduled fails at the expectation below and
    // does not hang the test.
    auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (host.main_thread.drain() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(host.window.calls, (std::vector<std::string>{"show", "focus"}));
}

}  // namespace
}  // namespace scoreharbour
