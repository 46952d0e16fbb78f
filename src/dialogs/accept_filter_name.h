#pragma once

// The name a page's file chooser gives its filter, made from what the page's
// file field accepts (its extensions and media types).

#include <string>
#include <vector>

namespace scoreharbour {

// `accepted` holds extensions (".xlsx" or "*.xlsx") and media types
// ("text/csv", "image/*"), as the field lists them:
// {".xlsx", ".xls", ".csv"} -> "Spreadsheets (*.xlsx, *.xls, *.csv)";
// {"application/json", ".json"} -> "JSON files (*.json)";
// {"image/*"} -> "Images"; a mixture -> "Supported files (…)".
std::string accept_filter_name(const std::vector<std::string>& accepted);

}  // namespace scoreharbour
