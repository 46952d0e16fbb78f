/*
 * Checks the dialogs that take their answers from a script instead of a user; the test exists only
 * in builds that define SCOREHARBOUR_TEST_SEAMS. A request blocks until its answer is there, so
 * those made ahead of their answer run on threads of their own. Requests are logged in order of
 * arrival, and a place in the log also serves to answer one request out of turn.
 */
#include <gtest/gtest.h>

#ifdef SCOREHARBOUR_TEST_SEAMS

#include <chrono>
#include <future>
#include <thread>

#include "dialogs/scripted_dialogs.h"

namespace scoreharbour {
namespace {

using Json = nlohmann::json;

TEST(ScriptedDialogs, EachRequestWaitsForItsOwnScriptedAnswer) {
    ScriptedDialogs dialogs;
    auto first = std::async(std::launch::async, [&] {
        return dialogs.confirm({"ScoreHarbour", "Delete A?", platform::MessageKind::Warning, "Delete", "Cancel"});
    });
    // Unanswered, the request waits, as a box waits for the user.
    EXPECT_EQ(first.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // The outer array is a list of answers, used in order by confirm, choose, open_files and
    // save_file. In the answer for files, a string is a local path and an object with uri is not;
    // null leaves save_file without a pick.
    dialogs.add_answers(Json::array({true, 2, Json::array({"/docs/a.json", {{"uri", "sftp://host/b.json"}}}),
                                     nullptr}));
    EXPECT_TRUE(first.get());
    EXPECT_EQ(dialogs.choose({"ScoreHarbour", "Save?", platform::MessageKind::Info, {"Save", "Don't Save", "Cancel"}, 2}),
              std::optional<std::size_t>(2));
    auto picked = dialogs.open_files({"Open", std::filesystem::path("/docs"), {{"Session", {"json"}}}, true});
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].text, "/docs/a.json");
    EXPECT_TRUE(picked[0].local);
    EXPECT_EQ(picked[1].text, "sftp://host/b.json");
    EXPECT_FALSE(picked[1].local);
    EXPECT_EQ(dialogs.save_file({"Save As", std::nullopt, "Week 1.scoreharbour", {}}), std::nullopt);

    // A request can be answered by its place in the log, ahead of the others.
    auto later = std::async(std::launch::async, [&] {
        return dialogs.confirm({"ScoreHarbour", "Later?", platform::MessageKind::Info, std::nullopt, std::nullopt});
    });
    // Four requests are logged already, at 0 to 3. Waiting for a fifth puts "Later?" at 4 before
    // "Sooner?" is made, so place 5 is sure to be the latter.
    auto sooner = std::async(std::launch::async, [&] {
        while (dialogs.log().size() < 5) std::this_thread::yield();
        return dialogs.confirm({"ScoreHarbour", "Sooner?", platform::MessageKind::Info, std::nullopt, std::nullopt});
    });
    while (dialogs.log().size() < 6) std::this_thread::yield();
    EXPECT_TRUE(dialogs.answer(5, true));
    EXPECT_TRUE(sooner.get());
    EXPECT_FALSE(dialogs.answer(5, true));  // answered already
    EXPECT_EQ(later.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    // Goes to the request still waiting at 4. Without it the test could not end: a future from
    // std::async blocks in its destructor until its thread is done.
    dialogs.add_answers(false);
    EXPECT_FALSE(later.get());

    dialogs.message_without_waiting({"About ScoreHarbour", "ScoreHarbour 0.1.0", platform::MessageKind::Info});
    Json log = dialogs.log();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0]["type"], "confirm");
    EXPECT_EQ(log[0]["okLabel"], "Delete");
    EXPECT_EQ(log[0]["kind"], "warning");
    EXPECT_EQ(log[0]["answer"], true);
    EXPECT_EQ(log[1]["buttons"], Json::array({"Save", "Don't Save", "Cancel"}));
    EXPECT_EQ(log[2]["filters"], Json::parse(R"([{"name":"Session","extensions":["json"]}])"));
    EXPECT_EQ(log[2]["startFolder"], "/docs");
    EXPECT_EQ(log[3]["fileName"], "Week 1.scoreharbour");
    EXPECT_TRUE(log[3]["answer"].is_null());
    EXPECT_EQ(log[4]["message"], "Later?");
    EXPECT_EQ(log[4]["answer"], false);
    EXPECT_EQ(log[5]["message"], "Sooner?");
    EXPECT_EQ(log[5]["answer"], true);
    EXPECT_EQ(log[6]["waits"], false);
    // A box that does not wait has no answer key at all, unlike the save above, whose answer is
    // present and null.
    EXPECT_FALSE(log[6].contains("answer"));
}

}  // namespace
}  // namespace scoreharbour

#endif
