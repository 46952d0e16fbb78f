#include <gtest/gtest.h>

#include <vector>

#include "command_calls.h"
#include "fake_platform.h"
#include "platform/pause_collections.h"

namespace scoreharbour {
namespace {

using platform::PageRelease;

// The collections of one pause, as the window asks for them until there are no more.
std::vector<PageRelease> pause(platform::PauseCollections& collections) {
    std::vector<PageRelease> asked;
    collections.note_activity();
    while (collections.more()) asked.push_back(collections.next());
    return asked;
}

TEST(PauseCollections, OnlyThePauseAfterAClearedSessionGivesBackEverythingAndOnlyOnce) {
    const std::vector<PageRelease> ordinary = {PageRelease::Collection, PageRelease::Caches};
    const std::vector<PageRelease> after_clear = {PageRelease::Collection, PageRelease::Everything};
    platform::PauseCollections collections;
    EXPECT_EQ(pause(collections), ordinary);

    collections.note_session_cleared();
    EXPECT_EQ(pause(collections), after_clear);
    EXPECT_EQ(pause(collections), ordinary);

    // Work before the pause's last collection: the pause after it still gives the session back.
    collections.note_session_cleared();
    collections.note_activity();
    EXPECT_EQ(collections.next(), PageRelease::Collection);
    EXPECT_EQ(pause(collections), after_clear);
    EXPECT_EQ(pause(collections), ordinary);
}

TEST(PauseCollections, TheClearedSessionIsToldToTheWindow) {
    testing::FakeHost host;
    ASSERT_TRUE(testing::run(host, "session_cleared", nlohmann::json::object()).ok());
    EXPECT_EQ(host.window.calls, std::vector<std::string>{"note_session_cleared"});
}

}  // namespace
}  // namespace scoreharbour
