/*
 * Checks the one-line notices given when the page collector cannot do its work. Each test sends
 * the report's lines into a list through a callback and then counts and searches them. The rule
 * behind most checks is that one report speaks at most once, whichever fault comes first and
 * however many follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/page_collector_report.h"
#include "test_folder.h"

namespace scoreharbour {
namespace {

using platform::PageCollectorReport;

// The callback holds the address of this object, so a Said must stay where it was made; a copy
// would go on writing to the first one's lines. The lines are declared before the report so that
// they exist before it and outlive it.
struct Said {
    std::vector<std::string> lines;
    PageCollectorReport report{[this](std::string_view line) { lines.emplace_back(line); }};
};

// The program's file name is dropped, and the folder and module names are added to what remains.
TEST(PageCollectorReport, TheModuleIsLookedForBesideTheProgram) {
    EXPECT_EQ(platform::page_collector_module("/opt/sh/bin/scoreharbour", "webkit-extensions", "libcollector.so"),
              std::filesystem::path("/opt/sh/bin/webkit-extensions/libcollector.so"));
}

TEST(PageCollectorReport, AMissingModuleIsNamedOnce) {
    testing::TestFolder folder;
    const auto module = folder / "webkit-extensions/libcollector.so";
    Said said;
    EXPECT_FALSE(said.report.check_module(module));
    // A folder where the file should be is not the module either.
    std::filesystem::create_directories(module);
    EXPECT_FALSE(said.report.check_module(module));
    // The collections that then go unanswered add no second line.
    said.report.not_answering(module, "Message 'x' was not handled");
    // This has to be an ASSERT, since the next lines read the first element.
    ASSERT_EQ(said.lines.size(), 1u);
    EXPECT_NE(said.lines[0].find("missing: no file " + module.string()), std::string::npos) << said.lines[0];
    EXPECT_EQ(said.report.said(), said.lines[0]);
}

TEST(PageCollectorReport, APresentModuleSaysNothing) {
    testing::TestFolder folder;
    const auto module = folder.write("webkit-extensions/libcollector.so", "module");
    Said said;
    EXPECT_TRUE(said.report.check_module(module));
    // An empty list means that no part is missing, so nothing is said.
    said.report.engine_parts_missing({});
    EXPECT_TRUE(said.lines.empty());
    EXPECT_EQ(said.report.said(), "");
}

TEST(PageCollectorReport, EachFaultNamesWhatIsMissing) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*report)(PageCollectorReport&);
        std::vector<std::string> named;
    };
    const std::vector<Case> cases = {
        {"the program's path", [](PageCollectorReport& r) { r.program_unknown("No such file"); },
         {"own path cannot be read (No such file)", "not loaded"}},
        {"a module that does not load",
         [](PageCollectorReport& r) { r.not_answering("/p/webkit-extensions/libcollector.so", "not handled"); },
         {"did not load the page collector /p/webkit-extensions/libcollector.so (not handled)"}},
        {"one engine part", [](PageCollectorReport& r) { r.engine_parts_missing({"JSSynchronousGarbageCollectForDebugging"}); },
         {"runs without JSSynchronousGarbageCollectForDebugging, not found in the web engine"}},
        {"two engine parts", [](PageCollectorReport& r) { r.engine_parts_missing({"_ZN3WTFa", "_ZN3WTFb"}); },
         {"runs without _ZN3WTFa, _ZN3WTFb, not found"}},
    };
    for (const auto& item : cases) {
        // A fresh report for each case, as one that has spoken stays silent.
        Said said;
        item.report(said.report);
        // Every later answer names the same parts again; the line is said once.
        item.report(said.report);
        // A fault of another kind adds no line either.
        said.report.engine_parts_missing({"other"});
        ASSERT_EQ(said.lines.size(), 1u) << item.what;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(said.lines[0].rfind("ScoreHarbour: ", 0), 0u) << said.lines[0];
        EXPECT_NE(said.lines[0].find("grows while grading"), std::string::npos) << said.lines[0];
        for (const auto& name : item.named) EXPECT_NE(said.lines[0].find(name), std::string::npos) << said.lines[0];
    }
}

}  // namespace
}  // namespace scoreharbour
