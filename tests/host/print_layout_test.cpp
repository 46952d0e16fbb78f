/*
 * Sends print layouts through the set_print_layout command and looks at what the fake window was
 * given, for layouts that are accepted and for ones that are refused.
 */
#include <gtest/gtest.h>

#include "command_calls.h"
#include "fake_platform.h"

namespace scoreharbour {
namespace {

TEST(PrintLayout, TheLayoutThePageNamesIsHandedToTheWindowAndAStrayOneIsRefused) {
    testing::FakeHost host;
    nlohmann::json letter = {{"paper", "letter"}, {"landscape", false}, {"margins", {0.5, 0.4, 0.5, 0.4}}};
    ASSERT_TRUE(testing::run(host, "set_print_layout", {{"layout", letter}}).ok());
    // The value is dereferenced from here on, so the test must stop if the window got none.
    ASSERT_TRUE(host.window.print_layout.has_value());
    EXPECT_EQ(*host.window.print_layout,
              (platform::PrintLayout{platform::PrintLayout::Paper::Letter, false, {0.5, 0.4, 0.5, 0.4}}));

    // A null paper is a valid choice and leaves the paper to the print dialog.
    nlohmann::json dialogs_paper = {{"paper", nullptr}, {"landscape", true}, {"margins", {0, 0, 0, 0}}};
    ASSERT_TRUE(testing::run(host, "set_print_layout", {{"layout", dialogs_paper}}).ok());
    EXPECT_EQ(*host.window.print_layout,
              (platform::PrintLayout{platform::PrintLayout::Paper::DialogChoice, true, {0, 0, 0, 0}}));

    // In turn: an unknown paper name, three margins instead of four, a margin of 9, and a
    // landscape value that is text instead of a boolean.
    for (const auto& stray : {nlohmann::json{{"paper", "tabloid"}, {"margins", {0, 0, 0, 0}}},
                              nlohmann::json{{"paper", "a4"}, {"margins", {1, 1, 1}}},
                              nlohmann::json{{"paper", "a4"}, {"margins", {1, 1, 1, 9}}},
                              nlohmann::json{{"landscape", "yes"}, {"margins", {1, 1, 1, 1}}}}) {
        EXPECT_FALSE(testing::run(host, "set_print_layout", {{"layout", stray}}).ok()) << stray.dump();
    }
    EXPECT_TRUE(host.window.print_layout->landscape);  // the refused ones changed nothing
}

}  // namespace
}  // namespace scoreharbour
