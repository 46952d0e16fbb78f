/*
 * Checks how a window's position, size and flags are saved as JSON, read back and fitted to the
 * monitors present. Saving and loading work on one file with an entry per window label, and
 * anything damaged or incomplete loads as no state at all. fit_into_view then corrects a saved
 * state against the list of monitors, while shrink_into deals with a frame larger than a single
 * work area. Both are tested on plain numbers, without a real screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window_state.h"
#include "test_folder.h"

namespace scoreharbour {
namespace {

using platform::ScreenArea;
using platform::WindowState;
using testing::contents_of;
using testing::TestFolder;

TEST(WindowStateFile, RoundTripsAndIsWrittenPrettyWithSortedKeys) {
    TestFolder folder;
    auto file = folder / "app.data" / ".window-state.json";  // the folder is made on the way
    // The values are x, y, width, height, maximized, fullscreen and decorated, as the text below
    // shows. The negative y must survive, since a monitor can lie above or left of the primary
    // one.
    WindowState state{120, -40, 1500, 950, true, false, false};
    ASSERT_TRUE(platform::save_window_state(file, "main", state).ok());
    EXPECT_EQ(contents_of(file), R"({
  "main": {
    "decorated": false,
    "fullscreen": false,
    "height": 950,
    "maximized": true,
    "width": 1500,
    "x": 120,
    "y": -40
  }
}
)");
    EXPECT_EQ(platform::load_window_state(file, "main"), state);
    EXPECT_EQ(platform::load_window_state(file, "other"), std::nullopt);

    // Saving again replaces the file whole and leaves nothing beside it.
    state.fullscreen = true;
    ASSERT_TRUE(platform::save_window_state(file, "main", state).ok());
    EXPECT_EQ(platform::load_window_state(file, "main"), state);
    // Counts the entries of the folder: one means that the state file stands alone, with no
    // temporary file left over from the replacement.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(WindowStateFile, IgnoresMissingOrDamagedFiles) {
    TestFolder folder;
    EXPECT_EQ(platform::load_window_state(folder / "missing.json", "main"), std::nullopt);
    const std::string good = R"({"main":{"x":1,"y":2,"width":1400,"height":900,"maximized":false,"fullscreen":false,"decorated":true}})";
    // Proves that the base text is accepted. Otherwise the altered copies below could be refused
    // for a reason they share instead of their own fault.
    ASSERT_TRUE(platform::parse_window_state(good, "main").has_value());
    // Besides broken JSON, the rows cover a wrong container, missing flags, a number given as
    // text, a fraction, a zero width, 0 in place of false, and an x far beyond 32 bits. Cutting
    // three characters off the good text leaves it ending in "tru".
    for (std::string text : {
             std::string(""),
             std::string("{"),
             good.substr(0, good.size() - 3),
             std::string("[]"),
             std::string(R"({"main":[]})"),
             std::string(R"({"main":{"x":1,"y":2,"width":1400,"height":900}})"),
             std::string(R"({"main":{"x":"1","y":2,"width":1400,"height":900,"maximized":false,"fullscreen":false,"decorated":true}})"),
             std::string(R"({"main":{"x":1.5,"y":2,"width":1400,"height":900,"maximized":false,"fullscreen":false,"decorated":true}})"),
             std::string(R"({"main":{"x":1,"y":2,"width":0,"height":900,"maximized":false,"fullscreen":false,"decorated":true}})"),
             std::string(R"({"main":{"x":1,"y":2,"width":1400,"height":900,"maximized":0,"fullscreen":false,"decorated":true}})"),
             std::string(R"({"main":{"x":99999999999,"y":2,"width":1400,"height":900,"maximized":false,"fullscreen":false,"decorated":true}})"),
         }) {
        EXPECT_EQ(platform::parse_window_state(text, "main"), std::nullopt) << text;
        // The same text goes through a file too, so that loading is shown to refuse what parsing
        // refuses.
        auto file = folder.write(".window-state.json", text);
        EXPECT_EQ(platform::load_window_state(file, "main"), std::nullopt) << text;
    }
}

TEST(WindowStateFit, BringsTheWindowBackIntoView) {
    // The first area acts as the primary monitor. The second continues to its right, from x 1600
    // to 2880.
    const std::vector<ScreenArea> two_monitors = {{0, 0, 1600, 1000}, {1600, 0, 1280, 1024}};
    struct Case {
        WindowState saved;
        WindowState fitted;
    };
    // At x -1350 a window 1400 wide still shows 50 pixels and stays; at -1380 it shows 20 and is
    // moved. Centring gives (1600 - 1400) / 2 = 100 and (1000 - 900) / 2 = 50. A 300x200 window is
    // first grown to 1024x700, hence 288 and 150. For 3000x2000 the centre would be negative, so
    // the corner is used and the size kept. The flags pass through unchanged.
    for (const auto& item : std::vector<Case>{
             // On a monitor, or partly off it with enough left showing: unchanged.
             {{100, 50, 1400, 900, false, false, true}, {100, 50, 1400, 900, false, false, true}},
             {{1700, 20, 1100, 800, true, false, true}, {1700, 20, 1100, 800, true, false, true}},
             {{-1350, 100, 1400, 900, false, false, true}, {-1350, 100, 1400, 900, false, false, true}},
             // Off every monitor: centred on the primary one.
             {{5000, 5000, 1400, 900, false, true, false}, {100, 50, 1400, 900, false, true, false}},
             {{-1380, 100, 1400, 900, false, false, true}, {100, 50, 1400, 900, false, false, true}},
             {{100, 990, 1400, 900, false, false, true}, {100, 50, 1400, 900, false, false, true}},
             // Below the minimum size: grown to it first.
             {{10, 10, 300, 200, false, false, true}, {10, 10, 1024, 700, false, false, true}},
             {{9000, 10, 300, 200, false, false, true}, {288, 150, 1024, 700, false, false, true}},
             // Larger than the primary monitor and off screen: placed at its corner.
             {{-9000, 0, 3000, 2000, false, false, true}, {0, 0, 3000, 2000, false, false, true}},
         })
        EXPECT_EQ(platform::fit_into_view(item.saved, two_monitors, 1024, 700), item.fitted)
            << item.saved.x << "," << item.saved.y << " " << item.saved.width << "x" << item.saved.height;

    // With no monitors known there is nothing to centre on, so the position stays as saved, but
    // the minimum size still applies.
    WindowState anywhere{-5000, -5000, 800, 600, false, false, true};
    EXPECT_EQ(platform::fit_into_view(anywhere, {}, 1024, 700), (WindowState{-5000, -5000, 1024, 700, false, false, true}));
}

TEST(WindowStateFit, ShrinksAWindowLargerThanTheWorkAreaIntoIt) {
    const ScreenArea small_screen{0, 0, 1024, 700};
    struct Case {
        ScreenArea frame;
        // Empty means that the frame needs no change, which differs from returning an equal frame.
        std::optional<ScreenArea> fitted;
    };
    // Size alone decides whether anything happens, so a small window partly off the screen is left
    // there. Otherwise each side is cut to the area and then shifted inside: {10, 30, 1000, 923}
    // becomes 700 high, and y 30 would end at 730, so y goes to 0, while x 10 ends at 1010 and
    // stays.
    for (const auto& item : std::vector<Case>{
             // Fits, on the screen or partly off it: left alone.
             {{0, 0, 1024, 700}, std::nullopt},
             {{-300, 100, 800, 600}, std::nullopt},
             // Too tall, too wide or both: the work area's size at most, inside it.
             {{0, 0, 1402, 923}, ScreenArea{0, 0, 1024, 700}},
             {{10, 30, 1000, 923}, ScreenArea{10, 0, 1000, 700}},
             {{200, -50, 1402, 600}, ScreenArea{0, 0, 1024, 600}},
             {{900, 650, 1200, 800}, ScreenArea{0, 0, 1024, 700}},
         })
        EXPECT_EQ(platform::shrink_into(item.frame, small_screen), item.fitted)
            << item.frame.x << "," << item.frame.y << " " << item.frame.width << "x" << item.frame.height;

    // A work area that does not start at the corner (a panel at the top).
    EXPECT_EQ(platform::shrink_into({0, 0, 1024, 900}, {0, 32, 1024, 668}), (ScreenArea{0, 32, 1024, 668}));
}

}  // namespace
}  // namespace scoreharbour
