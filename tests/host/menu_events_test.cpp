/*
 * Drives the menu handler, the zoom steps and the recent-files command against a fake host and
 * checks what they leave behind. A menu id is either carried out by the host or sent to the page
 * as a menu event, and zoom steps are reported as zoom-changed events. Menu items and commands
 * change the same zoom factor in the host, so the tests read it together with the window and the
 * events sent. Without a window they expect no event, no window call and no change of the factor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_calls.h"
#include "menu/menu_events.h"
#include "menu/menu_model.h"
#include "storage/data_folder.h"
#include "test_folder.h"

namespace scoreharbour {
namespace {

using testing::FakeHost;
using testing::json_request;
using testing::TestFolder;

// Walks the tree depth first, so the ids come out in menu order, with an entry ahead of what is
// below it. Children are visited whatever the kind of the entry.
std::vector<std::string> every_item_id(const std::vector<MenuEntry>& entries) {
    std::vector<std::string> ids;
    for (const auto& entry : entries) {
        if (entry.kind == MenuEntryKind::Item) ids.push_back(entry.id);
        auto below = every_item_id(entry.children);
        ids.insert(ids.end(), below.begin(), below.end());
    }
    return ids;
}

// Ids that must not reach the page as menu events. An item that moves between host and page has to
// be moved here as well.
const std::vector<std::string> host_handled = {"file.exit",   "help.about",      "view.zoomIn",    "view.zoomOut",
                                               "view.zoomReset", "view.fullscreen", "file.dataFolder"};

bool handled_by_host(const std::string& id) {
    return std::find(host_handled.begin(), host_handled.end(), id) != host_handled.end();
}

TEST(MenuEvents, ForwardsEveryItemTheHostDoesNotHandleAsMenu) {
    FakeHost host;
    auto ids = every_item_id(window_menu());
    // Ids of recent files are added by hand to those of window_menu(), so that they are forwarded
    // and counted too.
    for (std::string id : {"file.recent.0", "file.recent.9", "file.recent.clear"}) ids.push_back(id);
    std::vector<nlohmann::json> expected;
    for (const auto& id : ids) {
        handle_menu_event(host.context, id);
        if (!handled_by_host(id)) expected.push_back(id);
    }
    std::vector<nlohmann::json> forwarded;
    for (const auto& [event, payload] : host.events.sent)
        if (event == "menu") forwarded.push_back(payload);
    EXPECT_EQ(forwarded, expected);
    EXPECT_EQ(forwarded.size(), 30u);  // home and 13 tool pages, 2 of Help, 11 of File, 3 recent ids
    // A host-handled id that no longer occurs in the menu would leave the list stale without
    // failing the checks above.
    for (const auto& id : host_handled) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

TEST(MenuEvents, CarriesOutTheHostsOwnItems) {
    FakeHost host;
    TestFolder folder;
    host.folders.documents_folder = folder.path();

    handle_menu_event(host.context, "file.exit");
    handle_menu_event(host.context, "view.fullscreen");
    handle_menu_event(host.context, "view.fullscreen");
    EXPECT_EQ(host.window.calls, (std::vector<std::string>{"request_close", "toggle_fullscreen", "toggle_fullscreen"}));

    handle_menu_event(host.context, "help.about");
    ASSERT_EQ(host.dialogs.notices.size(), 1u);  // shown without waiting
    EXPECT_TRUE(host.dialogs.messages.empty());
    const auto& about = host.dialogs.notices.front();
    EXPECT_EQ(about.title, "About ScoreHarbour");
    EXPECT_EQ(about.kind, platform::MessageKind::Info);
    EXPECT_EQ(about.message, "ScoreHarbour 0.1.0\n\nGrading and rubric-creation tools for educators.\n\n"
                             "Your work is saved in " +
                                 (folder.path() / "ScoreHarbour").string() + " on this computer.");

    handle_menu_event(host.context, "file.dataFolder");
    // The folder is not made by the test, so the handler has to create it before it is opened.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "ScoreHarbour"));
    EXPECT_EQ(host.opener.opened, (std::vector<std::string>{(folder.path() / "ScoreHarbour").string()}));

    // None of them tells the page anything.
    EXPECT_TRUE(host.events.sent.empty() ||
                std::all_of(host.events.sent.begin(), host.events.sent.end(),
                            [](const auto& sent) { return sent.first != "menu"; }));
}

TEST(MenuEvents, OpenDataFolderFailuresAreDropped) {
    FakeHost host;  // no Documents folder
    handle_menu_event(host.context, "file.dataFolder");
    EXPECT_TRUE(host.opener.opened.empty());
    EXPECT_TRUE(host.dialogs.notices.empty());
    EXPECT_TRUE(host.events.sent.empty());
    // The menu handler drops the error, so the function is called directly to see its message.
    auto status = open_data_folder(host.context);
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().starts_with("Could not find the Documents folder: ")) << status.error();

    TestFolder folder;
    host.folders.documents_folder = folder.path();
    // Creating succeeds and opening fails, which shows that the folder does not depend on the
    // opener.
    host.opener.failure = "no file manager";
    handle_menu_event(host.context, "file.dataFolder");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "ScoreHarbour"));  // made even so
    EXPECT_TRUE(host.events.sent.empty());
    EXPECT_TRUE(host.dialogs.notices.empty());
}

TEST(MenuEvents, DoNothingWhileTheWindowDoesNotExist) {
    FakeHost host;
    TestFolder folder;
    host.folders.documents_folder = folder.path();
    host.window.present = false;
    for (std::string id : {"file.save", "file.exit", "help.about", "view.zoomIn", "view.fullscreen", "file.dataFolder"})
        handle_menu_event(host.context, id);
    step_zoom(host.context, 1);
    EXPECT_TRUE(host.events.sent.empty());
    EXPECT_TRUE(host.window.calls.empty());
    EXPECT_TRUE(host.dialogs.notices.empty());
    EXPECT_TRUE(host.opener.opened.empty());
    // A step made without a window is not remembered for later.
    EXPECT_EQ(host.zoom.factor(), 1.0);
}

TEST(MenuEvents, TheAboutBoxStillNamesTheFolderWithoutDocuments) {
    FakeHost host;
    // No Documents folder is set, so there is no path to name and the text falls back to a
    // description.
    auto about = about_box(host.config, data_folder(host.folders));
    EXPECT_NE(about.message_text().find("Your work is saved in the ScoreHarbour folder of your Documents folder"),
              std::string::npos);
}

std::vector<double> zoom_events(const FakeHost& host) {
    std::vector<double> factors;
    for (const auto& [event, payload] : host.events.sent)
        if (event == "zoom-changed") factors.push_back(payload.get<double>());
    return factors;
}

TEST(Zoom, MenuStepsApplyAndReportEachFactor) {
    FakeHost host;
    for (int i = 0; i < 5; ++i) handle_menu_event(host.context, "view.zoomIn");
    // The comparison is exact. Adding 0.1 to 1.1 gives 1.2000000000000002, so steps that simply
    // added up would fail here.
    EXPECT_EQ(zoom_events(host), (std::vector<double>{1.1, 1.2, 1.3, 1.4, 1.5}));
    EXPECT_EQ(host.window.zoom, 1.5);
    handle_menu_event(host.context, "view.zoomReset");
    handle_menu_event(host.context, "view.zoomOut");
    EXPECT_EQ(host.zoom.factor(), 0.9);
    EXPECT_EQ(host.window.zoom, 0.9);
    EXPECT_EQ(zoom_events(host).back(), 0.9);
}

TEST(Zoom, StepsStayInBoundsAndOnTenths) {
    struct Case {
        double from;
        int direction;
        double to;
    };
    // The sign of the direction counts, not its size, and 0 resets to 1.0. The results fit
    // rounding to a tenth before the step: 1.04 goes through 1.0 to 1.1, and 1.05 through 1.1 to
    // 1.2. The lowest int is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit
    // int.
    for (const auto& item : std::vector<Case>{
             {1.0, 1, 1.1},   {1.0, 7, 1.1},     {1.0, -3, 0.9},   {1.7, 0, 1.0},  {0.5, 0, 1.0},
             {2.0, 1, 2.0},   {1.9, 1, 2.0},     {0.5, -1, 0.5},   {0.6, -1, 0.5}, {1.95, 1, 2.0},
             {0.55, -1, 0.5}, {1.04, 1, 1.1},    {1.05, 1, 1.2},   {1.0, 2147483647, 1.1},
             {1.0, -2147483647 - 1, 0.9},
         })
        EXPECT_EQ(next_zoom_factor(item.from, item.direction), item.to) << item.from << " by " << item.direction;

    // Walking the whole range lands on the nearest double of each tenth.
    double factor = 1.0;
    // Five steps reach 0.5, and the other ten have to stay there.
    for (int i = 0; i < 15; ++i) factor = next_zoom_factor(factor, -1);
    EXPECT_EQ(factor, 0.5);
    for (int i = 1; i <= 15; ++i) {
        factor = next_zoom_factor(factor, 1);
        EXPECT_EQ(factor, std::min(2.0, (5 + i) / 10.0));
    }
}

TEST(Zoom, TheCommandsShareTheMenusFactorAndAtTheBoundStillReport) {
    FakeHost host;
    TaskPool pool(1);
    Dispatcher dispatcher(host.context, pool, command_table());
    // The outcome is read right after the dispatch, so zoom_step has to be answered before
    // dispatch_command returns.
    auto zoom = [&](int direction) {
        std::optional<CommandOutcome> outcome;
        dispatcher.dispatch_command(json_request("zoom_step", {{"direction", direction}}),
                                    [&](CommandOutcome answer) { outcome = std::move(answer); });
        ASSERT_TRUE(outcome && outcome->ok());
        EXPECT_EQ(std::get<OrderedJson>(outcome->value()), Json(nullptr));
    };
    // A direction of 5 is still one step, so the tenth call reaches 2.0 and the last two stay
    // there. The menu step that follows makes the thirteenth report.
    for (int i = 0; i < 12; ++i) zoom(5);
    handle_menu_event(host.context, "view.zoomIn");
    auto reported = zoom_events(host);
    ASSERT_EQ(reported.size(), 13u);
    EXPECT_EQ(reported[9], 2.0);
    EXPECT_EQ(reported[10], 2.0);  // at the bound: applied and sent all the same
    EXPECT_EQ(reported[12], 2.0);
    zoom(-1);
    EXPECT_EQ(host.zoom.factor(), 1.9);
    // What a page loaded again starts its status bar from.
    std::optional<CommandOutcome> factor;
    dispatcher.dispatch_command(json_request("zoom_factor", Json::object()),
                                [&](CommandOutcome answer) { factor = std::move(answer); });
    ASSERT_TRUE(factor && factor->ok());
    EXPECT_EQ(std::get<OrderedJson>(factor->value()), Json(1.9));
    zoom(0);
    EXPECT_EQ(host.window.zoom, 1.0);

    host.window.present = false;
    std::size_t before = host.events.sent.size();
    zoom(1);  // still answers null
    EXPECT_EQ(host.events.sent.size(), before);
    // The factor is still the 1.0 of the reset and not 1.1, because the step without a window
    // changed nothing.
    EXPECT_EQ(host.zoom.factor(), 1.0);
}

TEST(RecentFilesCommand, HandsThePathsToTheMenuEachTime) {
    FakeHost host;
    TaskPool pool(1);
    Dispatcher dispatcher(host.context, pool, command_table());
    std::vector<std::string> paths = {"/a/R&D.scoreharbour", "/b/x.json"};
    // The same list goes out twice and has to arrive twice, so a host that skipped an unchanged
    // list would fail. The ampersand in R&D arrives unchanged.
    for (int i = 0; i < 2; ++i) {
        std::optional<CommandOutcome> outcome;
        dispatcher.dispatch_command(json_request("set_recent_files", {{"paths", paths}}),
                                    [&](CommandOutcome answer) { outcome = std::move(answer); });
        ASSERT_TRUE(outcome && outcome->ok());
    }
    EXPECT_EQ(host.menu.recent_files, (std::vector<std::vector<std::string>>{paths, paths}));
}

}  // namespace
}  // namespace scoreharbour
