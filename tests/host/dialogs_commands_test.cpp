/*
 * Runs the message, link and clipboard commands through a dispatcher against fake dialogs, opener
 * and clipboard, and checks the small functions beside them directly. call() carries a JSON body
 * to the command and brings back its outcome. The fakes in FakeHost record what reached the
 * platform, so a test can check both the answer and the effect. What the user would choose is
 * placed in the fake before the call.
 */
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <string>
#include <vector>

#include "dialogs/dialog_kind.h"
#include "dialogs/external_link.h"
#include "dialogs/file_choice.h"
#include "dialogs/message_commands.h"
#include "command_calls.h"

namespace scoreharbour {
namespace {

using platform::MessageKind;
using testing::dispatch_and_wait;
using testing::FakeHost;
using testing::json_body_request;

// The pool lives for one call, the host for as long as the test keeps it, so recorded boxes and
// prepared answers carry over from one call to the next.
CommandOutcome call(FakeHost& host, const std::string& name, const std::string& body) {
    TaskPool pool(2);
    return dispatch_and_wait(host, pool, command_table(), json_body_request(name, body));
}

TEST(DialogKind, OnlyExactWarningAndErrorHaveTheirOwnIcons) {
    struct Case {
        std::string kind;
        MessageKind icon;
    };
    // The comparison is exact: another letter case or a trailing space falls back to Info rather
    // than being refused.
    for (const auto& item : std::vector<Case>{{"warning", MessageKind::Warning},
                                              {"error", MessageKind::Error},
                                              {"info", MessageKind::Info},
                                              {"", MessageKind::Info},
                                              {"Error", MessageKind::Info},
                                              {"WARNING", MessageKind::Info},
                                              {"error ", MessageKind::Info},
                                              {"question", MessageKind::Info}})
        EXPECT_EQ(message_kind_of(item.kind), item.icon) << '"' << item.kind << '"';
}

TEST(ConfirmDialog, ButtonsFollowTheOkLabel) {
    struct Case {
        std::optional<std::string> ok;
        std::optional<std::string> cancel;
        std::optional<std::string> shown_ok;
        std::optional<std::string> shown_cancel;
    };
    // The ok label decides. Without it both labels are dropped, even a given "Keep"; with it, a
    // missing cancel label becomes "Cancel".
    for (const auto& item : std::vector<Case>{
             {std::nullopt, std::nullopt, std::nullopt, std::nullopt},        // the standard OK and Cancel
             {std::nullopt, "Keep", std::nullopt, std::nullopt},              // a lone cancel label is ignored
             {"Delete", std::nullopt, "Delete", "Cancel"},
             {"Discard", "Keep editing", "Discard", "Keep editing"},
         }) {
        auto request = confirm_request("Delete it?", "warning", item.ok, item.cancel);
        EXPECT_EQ(request.title, "ScoreHarbour");
        EXPECT_EQ(request.kind, MessageKind::Warning);
        EXPECT_EQ(request.ok_label, item.shown_ok);
        EXPECT_EQ(request.cancel_label, item.shown_cancel);
    }
}

TEST(MessageCommands, ShowTheBoxAndAnswerWhatTheUserChose) {
    FakeHost host;
    // In the raw string \n is two characters, which the JSON parser turns into the line break
    // expected below. The %s and the tags show that the text is taken neither as a format nor as
    // markup.
    auto shown = call(host, "show_message", R"({"message":"Line one\nLine %s <b>two</b>","kind":"error"})");
    ASSERT_TRUE(shown.ok()) << shown.error();
    EXPECT_EQ(std::get<OrderedJson>(shown.value()), Json(nullptr));
    ASSERT_EQ(host.dialogs.messages.size(), 1u);
    EXPECT_EQ(host.dialogs.messages[0].title, "ScoreHarbour");
    EXPECT_EQ(host.dialogs.messages[0].message, "Line one\nLine %s <b>two</b>");  // unchanged
    EXPECT_EQ(host.dialogs.messages[0].kind, MessageKind::Error);

    // Used up in order: the first confirm gets true, the second false.
    host.dialogs.confirm_answers = {true, false};
    auto yes = call(host, "confirm_dialog", R"({"message":"Delete?","kind":"warning","okLabel":"Delete"})");
    // A null okLabel counts as absent, so the standard buttons apply and "Keep" is dropped. The
    // capital in "Warning" makes the icon Info, and the unknown key extra is ignored.
    auto no = call(host, "confirm_dialog",
                   R"({"message":"Go on?","kind":"Warning","okLabel":null,"cancelLabel":"Keep","extra":1})");
    ASSERT_TRUE(yes.ok() && no.ok());
    EXPECT_EQ(std::get<OrderedJson>(yes.value()), Json(true));
    EXPECT_EQ(std::get<OrderedJson>(no.value()), Json(false));
    ASSERT_EQ(host.dialogs.confirms.size(), 2u);
    EXPECT_EQ(host.dialogs.confirms[0].ok_label, std::optional<std::string>("Delete"));
    EXPECT_EQ(host.dialogs.confirms[0].cancel_label, std::optional<std::string>("Cancel"));
    EXPECT_EQ(host.dialogs.confirms[1].ok_label, std::nullopt);
    EXPECT_EQ(host.dialogs.confirms[1].cancel_label, std::nullopt);
    EXPECT_EQ(host.dialogs.confirms[1].kind, MessageKind::Info);
}

TEST(OpenExternal, AcceptsOnlyWebAndMailLinks) {
    struct Case {
        std::string url;
        bool accepted;
    };
    for (const auto& item : std::vector<Case>{
             {"https://example.org/help?q=1&x=2", true},
             {"HTTPS://Example.org/Path", true},
             {"http://localhost:8080", true},
             {"hTtP://", true},
             {"mailto:", true},
             {"MailTo:ana@example.org?subject=Grades", true},
             {"ftp://example.org", false},
             {"file:///etc/passwd", false},
             {"javascript:alert(1)", false},
             {"example.org", false},
             {"", false},
             {"mailto", false},
             {"http:/", false},
             {" https://example.org", false},
             {"https:example.org", false},
         }) {
        EXPECT_EQ(is_web_link(item.url), item.accepted) << item.url;
        // A new host for each link, so opened holds this link or nothing.
        FakeHost host;
        auto outcome = call(host, "open_external", Json{{"url", item.url}}.dump());
        if (item.accepted) {
            ASSERT_TRUE(outcome.ok()) << item.url;
            EXPECT_EQ(host.opener.opened, std::vector<std::string>{item.url});  // letter case kept
        } else {
            ASSERT_FALSE(outcome.ok()) << item.url;
            EXPECT_EQ(outcome.error(), "Not a web link: " + item.url);
            EXPECT_TRUE(host.opener.opened.empty());
        }
    }
}

TEST(OpenExternal, PassesTheOpenersFailureOn) {
    FakeHost host;
    // The link itself is an accepted one, so the error can only come from the opener and has to
    // arrive unchanged.
    host.opener.failure = "No application is registered as handling this file";
    auto outcome = call(host, "open_external", R"({"url":"https://example.org"})");
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), "No application is registered as handling this file");
}

TEST(FileChoice, FiltersMatchWithoutRegardToLetterCase) {
    struct Case {
        std::string extension;
        std::string name;
        bool matches;
    };
    // The name "json" has no dot and so fails against "*.", while the extension "*" has to match
    // even a name without a dot, such as README.
    for (const auto& item : std::vector<Case>{
             {"scoreharbour", "Week 1.scoreharbour", true},
             {"scoreharbour", "WEEK 1.ScoreHarbour", true},
             {"json", "rubric.JSON", true},
             {"json", "rubric.json.bak", false},
             {"json", "json", false},
             {"xlsx", "Class List.xLsX", true},
             {"7z", "backup.7Z", true},
             {"*", "README", true},
         }) {
        // fnmatch with flags 0 respects letter case, so the pattern itself has to carry both cases
        // of each letter, as [jJ] does.
        std::string pattern = extension_pattern(item.extension);
        EXPECT_EQ(fnmatch(pattern.c_str(), item.name.c_str(), 0) == 0, item.matches)
            << pattern << " on " << item.name;
    }
    EXPECT_EQ(extension_pattern("json"), "*.[jJ][sS][oO][nN]");
}

TEST(FileChoice, RefusesPicksThatAreNotLocal) {
    auto local = local_path_of({"/home/ana/Week 1.scoreharbour", true});
    ASSERT_TRUE(local.ok());
    EXPECT_EQ(*local, std::filesystem::path("/home/ana/Week 1.scoreharbour"));
    auto remote = local_path_of({"sftp://server/home/ana/Week 1.scoreharbour", false});
    ASSERT_FALSE(remote.ok());
    EXPECT_EQ(remote.error(), "Unsupported location: sftp://server/home/ana/Week 1.scoreharbour");
}

}  // namespace
// Stands outside the unnamed namespace but can still use call() and FakeHost, whose names reach
// the enclosing namespace within the same source file.
TEST(ClipboardImage, AnswersThePictureAsBytesOrNull) {
    FakeHost host;
    auto none = call(host, "read_clipboard_image", "{}");
    ASSERT_TRUE(none.ok()) << none.error();
    EXPECT_EQ(std::get<OrderedJson>(none.value()), Json(nullptr));
    host.clipboard.png = {0x89, 'P', 'N', 'G'};
    auto shown = call(host, "read_clipboard_image", "{}");
    ASSERT_TRUE(shown.ok()) << shown.error();
    // A picture comes back as raw bytes, not JSON; std::get throws if the outcome holds the other
    // kind, which fails the test.
    EXPECT_EQ(std::get<RawAnswer>(shown.value()).bytes, (Bytes{0x89, 'P', 'N', 'G'}));
}

}  // namespace scoreharbour
