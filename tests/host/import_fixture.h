#pragma once

// Small makers for the files that the tests of importing, adopting, tidying,
// starter material and feedback files move about a course project.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project_tree.h"

namespace scoreharbour::testing {

inline nlohmann::json details(const std::string& title, const nlohmann::json& number = "",
                              const std::string& description = "") {
    return {{"assignmentTitle", title}, {"assignmentNumber", number}, {"assignmentDescription", description}};
}

inline nlohmann::json session(const std::string& letter, int number, const std::string& name) {
    return {{"sessionMetadata", {{"assignmentLetter", letter}, {"assignmentNumber", number}, {"sessionName", name}}},
            {"rubric", {{"criteria", nlohmann::json::array()}}},
            {"gradingData", nlohmann::json::object()}};
}

// A session that names no assignment: only its file name can tell.
inline nlohmann::json anonymous_session() {
    return {{"rubric", {{"criteria", nlohmann::json::array()}}}, {"gradingData", nlohmann::json::object()}};
}

inline nlohmann::json rubric(const std::string& title, int criteria = 1) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < criteria; ++i) list.push_back({{"id", "c" + std::to_string(i)}, {"name", "Criterion"}});
    return {{"assignmentInfo", {{"title", title}}}, {"criteria", list}};
}

inline nlohmann::json gradebook() {
    return {{"projects", nlohmann::json::array()}, {"students", nlohmann::json::array()}, {"grades", nlohmann::json::object()}};
}

// Every entry below `folder` (files, folders, links), as relative paths.
inline std::set<std::string> entries_under(const std::filesystem::path& folder) {
    std::set<std::string> entries;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.insert(it->path().lexically_relative(folder).string());
    return entries;
}

// Relative paths of the entries of a ".history" folder.
inline std::vector<std::string> history_of(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder / ".history", error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> strings(const nlohmann::json& list) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    return out;
}

}  // namespace scoreharbour::testing
