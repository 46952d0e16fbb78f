/*
 * Checks the label accept_filter_name makes from a field's accept list, by running a table of
 * lists and comparing the returned text. A recognised kind gets a label of its own, a mixture
 * becomes Supported files, and a list with nothing usable becomes All files.
 */
#include "dialogs/accept_filter_name.h"

#include <gtest/gtest.h>

namespace scoreharbour {
namespace {

struct Case {
    std::vector<std::string> accepted;
    std::string name;
};

// The file fields of the page, as they list what they take.
TEST(AcceptFilterName, NamesWhatTheFieldTakes) {
    // Extensions and MIME types meet in one pattern: application/vnd.ms-excel is listed as *.xls,
    // and application/json beside .json gives *.json once.
    const std::vector<Case> cases{
        {{".xlsx", ".xls", ".csv"}, "Spreadsheets (*.xlsx, *.xls, *.csv)"},
        {{"*.xlsx", "application/vnd.ms-excel", "text/csv"}, "Spreadsheets (*.xlsx, *.xls, *.csv)"},
        {{"application/json", ".json"}, "JSON files (*.json)"},
        {{".JSON"}, "JSON files (*.json)"},
        {{"image/*"}, "Images"},
        {{"image/png", "image/jpeg", "image/gif", "image/svg+xml", "image/webp"}, "Images (*.png, *.jpg, *.gif, *.svg, *.webp)"},
        {{"application/pdf", "image/*", "video/*"}, "Supported files (*.pdf, images, videos)"},
        {{".json", "application/json", "text/plain"}, "Supported files (*.json, *.txt)"},
        {{".json", ".scoreharbour", ".docx", ".html", ".htm", ".txt", ".md"},
         "Supported files (*.json, *.scoreharbour, *.docx, *.html, *.htm, *.txt, *.md)"},
        {{}, "All files"},
        {{""}, "All files"},
    };
    for (const auto& c : cases) EXPECT_EQ(accept_filter_name(c.accepted), c.name);
}

}  // namespace
}  // namespace scoreharbour
