/*
 * Checks the conversion of foreign assignment files into details records, and the search for such
 * details in several shapes of JSON. The conversion cases come from quillmap_cases.json: table()
 * loads it once, each entry of "cases" becomes a test of its own, and "noConversion" is walked in
 * a single test. The extraction test writes its inputs inline.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "project/import.h"
#include "project/quillmap.h"

namespace scoreharbour {
namespace {

using Json = nlohmann::json;

// The table lies beside this file so that the interface's twin can run it too.
const Json& table() {
    // Loaded on the first call and kept, so references into it stay valid for the whole run. The
    // first call comes early, when the tests are registered and the number of cases is needed.
    static const Json cases = [] {
        // Found through the path of this source file, so the source folder must be reachable when
        // the tests run, not just when they are built.
        std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "quillmap_cases.json");
        return Json::parse(in);
    }();
    return cases;
}

class QuillmapConversion : public ::testing::TestWithParam<std::size_t> {};

TEST_P(QuillmapConversion, GivesTheDetailsOfTheTable) {
    const Json& item = table()["cases"][GetParam()];
    SCOPED_TRACE(item["name"].get<std::string>());
    auto details = quillmap_assignment_to_details(item["input"]);
    ASSERT_TRUE(details.has_value());
    // A case may name only the members it cares about; the key check below covers the whole
    // record.
    for (const auto& [key, expected] : item["expect"].items()) EXPECT_EQ((*details)[key], expected) << key;
    // Exactly the keys of an Assignment Details record, never more.
    std::vector<std::string> keys;
    // nlohmann::json iterates over object keys in sorted order, which is why the expected list is
    // alphabetical.
    for (const auto& [key, value] : details->items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"assignmentDescription", "assignmentNumber", "assignmentTitle", "clos",
                                              "courseCode", "directions", "dueDateCustom", "dueWeek", "gradingDetails",
                                              "hyperlinks", "specialInstructions", "submissionFolderNumber",
                                              "weightPercentage"}));
}

// Range leaves out its end, so the indexes run from 0 to size - 1 and a case added to the table is
// picked up by itself.
INSTANTIATE_TEST_SUITE_P(Table, QuillmapConversion, ::testing::Range<std::size_t>(0, table()["cases"].size()));

TEST(QuillmapConversion, NeedsAnAssignmentMember) {
    for (const auto& value : table()["noConversion"]) EXPECT_FALSE(quillmap_assignment_to_details(value)) << value;
}

TEST(ExtractAssignmentDetails, FindsDetailsQuillmapFilesAndSessionForms) {
    Json plain = {{"assignmentTitle", " Essay "}, {"kind", "quillmap/assignment"}};
    // Comes back unchanged, with the spaces around the title and the kind member still there.
    EXPECT_EQ(extract_assignment_details(plain), plain);  // a title of its own wins

    auto converted = extract_assignment_details({{"kind", "quillmap/assignment"}, {"assignment", {{"title", "A4: Poster"}}}});
    ASSERT_TRUE(converted);
    // The leading "A4: " is taken off the title.
    EXPECT_EQ((*converted)["assignmentTitle"], "Poster");
    EXPECT_FALSE(extract_assignment_details({{"kind", "Quillmap/Assignment"}, {"assignment", Json::object()}}));

    Json form = {{"assignmentTitle", "Lab"}, {"assignmentNumber", "B2"}};
    // The form is found inside session here and at the top level in the next check, and is
    // returned as it is both times.
    EXPECT_EQ(extract_assignment_details({{"format", "scoreharbour"}, {"session", {{"assignmentPromptFormData", form}}}}), form);
    EXPECT_EQ(extract_assignment_details({{"assignmentPromptFormData", form}}), form);
    // A title of nothing but spaces counts as no title, in a form as well as at the top level.
    EXPECT_FALSE(extract_assignment_details({{"assignmentPromptFormData", {{"assignmentTitle", "  "}}}}));
    EXPECT_FALSE(extract_assignment_details({{"assignmentTitle", "   "}}));
    EXPECT_FALSE(extract_assignment_details(Json::array({1, 2})));
}

}  // namespace
}  // namespace scoreharbour
