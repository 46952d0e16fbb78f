/*
 * Sends window operations as a page would, with a name, headers and a JSON body, to
 * run_window_operation and checks both the answer and what reached the window. FakeWindow stands
 * in for the real one: it records calls by name and exposes the title, the close handling and its
 * presence for the tests to read or set. The cases cover three stages in turn: whether the
 * operation is granted, whether its arguments can be read, and whether the window can carry it
 * out.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "config/app_config.h"
#include "fake_platform.h"
#include "platform/window_operations.h"

namespace scoreharbour {
namespace {

using platform::run_window_operation;
using testing::FakeWindow;

// Operations take their body as raw bytes, so the JSON text of a case is copied byte for byte,
// including UTF-8 such as the dash in a title.
Bytes body_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// One row of the table below. Operations that only read the window leave calls empty, which shows
// that they changed nothing.
struct OperationCase {
    std::string operation;
    std::string body;
    std::string answer;  // the answer as JSON text, or the error sentence
    bool ok;
    std::vector<std::string> calls;
};

TEST(WindowOperations, RunGrantedOperationsOnTheWindow) {
    const auto config = make_app_config();
    const std::vector<OperationCase> cases = {
        {"window:set_title", R"({"label":"main","title":"Week 3 — Essays"})", "null", true, {"set_title"}},
        {"window:title", R"({"label":"main"})", R"("Earlier")", true, {}},
        {"window:show", R"({"label":"main"})", "null", true, {"show"}},
        {"window:set_focus", R"({"label":"main"})", "null", true, {"focus"}},
        {"window:destroy", R"({"label":"main"})", "null", true, {"destroy_soon"}},
        {"window:is_visible", R"({"label":"main"})", "false", true, {}},
        // Granted, but this build has no such operation.
        {"window:inner_size", R"({"label":"main"})", "window:inner_size is not available in this build.", false, {}},
    };
    for (const auto& item : cases) {
        // A new window for each row keeps recorded calls from adding up. It also starts out
        // hidden, which is why "window:is_visible" answers false although an earlier row showed
        // its window.
        FakeWindow window;
        window.window_title = "Earlier";
        auto outcome = run_window_operation(window, config, item.operation, {}, body_of(item.body));
        // Must stop the test on a mismatch, because the next lines read either the value or the
        // error, and only one of them is there.
        ASSERT_EQ(outcome.ok(), item.ok) << item.operation;
        if (item.ok)
            EXPECT_EQ(std::get<OrderedJson>(outcome.value()).dump(), item.answer) << item.operation;
        else
            EXPECT_EQ(outcome.error(), item.answer) << item.operation;
        EXPECT_EQ(window.calls, item.calls) << item.operation;
    }
}

// One window is used from start to end, since each step checks the state left by the step before
// it.
TEST(WindowOperations, TheTitleAndTheCloseHandlerReachTheWindow) {
    const auto config = make_app_config();
    FakeWindow window;
    ASSERT_TRUE(run_window_operation(window, config, "window:set_title", {},
                                     body_of(R"({"label":"main","title":"Week 3"})")));
    EXPECT_EQ(window.window_title, "Week 3");
    const std::string close = R"({"label":"main","event":"window-close-requested"})";
    // Listening for the close request is what makes the page responsible for closing, and
    // unlistening gives that back.
    ASSERT_TRUE(run_window_operation(window, config, "event:listen", {}, body_of(close)));
    EXPECT_TRUE(window.page_handles_close);
    ASSERT_TRUE(run_window_operation(window, config, "event:listen", {}, body_of(R"({"label":"main","event":"x"})")));
    EXPECT_TRUE(window.page_handles_close);  // other events leave the close box alone
    ASSERT_TRUE(run_window_operation(window, config, "event:unlisten", {}, body_of(close)));
    EXPECT_FALSE(window.page_handles_close);
}

TEST(WindowOperations, RefuseWhatThePageIsNotGranted) {
    const auto config = make_app_config();
    // Taken from the configuration rather than written out, so the accepted case below follows a
    // change of the page's origin.
    const auto origin = config.page_origin();
    struct Refusal {
        std::string operation;
        std::string body;
        Headers headers;
        std::string error;
    };
    // An ungranted operation, an unknown one, another or missing window label and a foreign origin
    // all get the same sentence. Arguments that are not one JSON object get their own, even for an
    // operation that is granted.
    const std::vector<Refusal> cases = {
        {"window:hide", R"({"label":"main"})", {}, refused_operation_message("window:hide")},
        {"window:close", R"({"label":"main"})", {}, refused_operation_message("window:close")},
        {"no:such_thing", R"({"label":"main"})", {}, refused_operation_message("no:such_thing")},
        {"window:show", R"({"label":"other"})", {}, refused_operation_message("window:show")},
        {"window:show", R"({})", {}, refused_operation_message("window:show")},
        {"window:show", R"({"label":"main"})", {{"origin", "https://example.org"}},
         refused_operation_message("window:show")},
        {"window:show", "[1]", {}, "The window operation's arguments must be one JSON object."},
        {"window:show", "{", {}, "The window operation's arguments must be one JSON object."},
    };
    for (const auto& item : cases) {
        FakeWindow window;
        auto outcome = run_window_operation(window, config, item.operation, item.headers, body_of(item.body));
        ASSERT_FALSE(outcome.ok()) << item.operation;
        EXPECT_EQ(outcome.error(), item.error) << item.operation << " " << item.body;
        // The refusal has to come before the window is touched, not after the call was made.
        EXPECT_TRUE(window.calls.empty()) << item.operation;
    }
    FakeWindow window;
    // The counterpart to the foreign origin above: the same header with the page's own origin is
    // accepted. The next request has no origin header and gets past the grant as well, failing
    // only because the window is gone.
    auto from_page = run_window_operation(window, config, "window:show", {{"origin", origin}},
                                          body_of(R"({"label":"main"})"));
    EXPECT_TRUE(from_page.ok());
    window.present = false;
    auto gone = run_window_operation(window, config, "window:show", {}, body_of(R"({"label":"main"})"));
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error(), "The window main does not exist.");
}

// Guards against adding an operation to the table without granting it in the configuration. The
// reverse is not required: "window:inner_size" is granted, yet answers that it is not available.
TEST(WindowOperations, EveryOperationOfTheTableIsGranted) {
    const auto config = make_app_config();
    for (auto operation : platform::window_operation_names())
        EXPECT_TRUE(is_operation_granted(config.permissions, config.main_window.label, config.page_origin(),
                                         config.page_origin(), operation))
            << operation;
}

}  // namespace
}  // namespace scoreharbour
