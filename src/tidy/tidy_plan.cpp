/*
 * Finds what there is to tidy in a project and sums it up as a plan for display. The finders only
 * list; the tidy run uses the same ones for its steps, so a change to their rules alters both the
 * preview and what gets moved. Folders and files are ranked by small keys read from disk once per
 * entry, and the ranking decides which copy is kept.
 */
#include "tidy/tidy_plan.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <system_error>

#include "assignments/assignment_code.h"
#include "assignments/assignment_folders.h"
#include "assignments/text_rules.h"
#include "project/file_kinds.h"
#include "project/import.h"
#include "project/project_basics.h"
#include "storage/file_utils.h"

namespace scoreharbour {

namespace fs = std::filesystem;

namespace {

// The sort key of a folder, with its fields in the order in which they are compared.
struct FolderOrder {
    bool full_name = false;
    bool has_details = false;
    std::size_t sessions = 0;
    std::string name;
};

FolderOrder folder_order(const fs::path& folder) {
    AssignmentSummary summary = read_assignment_summary(folder);
    std::string name = folder_name_text(folder);
    // " - " in the name is what counts as a full name, as in "A1 - Essay".
    return {name.find(" - ") != std::string::npos, summary.details.has_value(), summary.sessions.size(), name};
}

// The better folder to keep comes first: full name, then details, then more sessions. With the
// first two equal, 5 sessions beat 2. The name settles what is left, so the order does not depend
// on the listing.
bool comes_before(const FolderOrder& a, const FolderOrder& b) {
    if (a.full_name != b.full_name) return a.full_name;
    if (a.has_details != b.has_details) return a.has_details;
    if (a.sessions != b.sessions) return a.sessions > b.sessions;
    return a.name < b.name;
}

// The sort key of a file; `modified` is empty when its time could not be read.
struct FileAge {
    std::optional<std::pair<std::int64_t, std::int64_t>> modified;  // seconds, nanoseconds
    std::string name;
};

FileAge file_age(const fs::path& file) {
    FileAge age;
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0) age.modified = std::make_pair(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    age.name = file.filename().string();
    // A name that is not UTF-8 compares as empty, so it sorts first among files with equal times.
    if (!text::is_valid_utf8(age.name)) age.name.clear();
    return age;
}

bool is_older(const FileAge& a, const FileAge& b) {
    // A file without a time counts as older than one with a time.
    if (a.modified.has_value() != b.modified.has_value()) return !a.modified.has_value();
    // Both have a value here: two empty ones compare equal and go on to the names.
    if (a.modified != b.modified) return *a.modified < *b.modified;
    // With equal times the shorter name counts as older, so "rubric.json" comes before "rubric
    // (2).json".
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
}

// The typed folders are listed only when they are real folders of the
// project: files behind a link to a folder are never moved out of it.
std::vector<fs::path> files_of_real_folder(const fs::path& folder) {
    if (is_link(folder)) return {};
    return list_files(folder);
}

bool names_code_alone(const fs::path& folder) {
    auto code = parse_assignment_code(folder_name_text(folder));
    // A name with no code in it does not count; there must be a code and nothing named after it.
    return code && code->name.empty();
}

}  // namespace

std::string folder_name_text(const fs::path& folder) {
    // The filename of a path ending in a separator is empty, so the separator has to go first.
    std::string name = without_trailing_separator(folder).filename().string();
    return text::is_valid_utf8(name) ? name : std::string();
}

bool compare_assignment_folders(const fs::path& a, const fs::path& b) {
    // Reads both folders from disk on each call; for sorting many, compute the keys once as the
    // grouping below does.
    return comes_before(folder_order(a), folder_order(b));
}

bool compare_files_by_age(const fs::path& a, const fs::path& b) { return is_older(file_age(a), file_age(b)); }

// Goes by the name alone, ignoring ASCII case, so "Thumbs.db" matches. Callers must rule out
// folders themselves.
bool is_system_file(const fs::path& path) {
    std::string name = path.filename().string();
    if (name.empty() || !text::is_valid_utf8(name)) return false;
    std::string lower = text::ascii_lower(name);
    return lower == "thumbs.db" || lower == ".ds_store" || lower == "desktop.ini";
}

std::vector<DuplicateAssignments> group_duplicate_assignments(const fs::path& project) {
    // The ordered map makes the groups come out by letter, then by number, so that 2 comes before
    // 10.
    std::map<std::pair<std::string, std::uint32_t>, std::vector<fs::path>> by_code;
    for (const auto& folder : list_assignment_folders(project)) {
        // The code is taken from the folder's summary; folders without one are in no group.
        auto code = assignment_code(read_assignment_summary(folder).info);
        if (code) by_code[{code->letter, code->number}].push_back(folder);
    }
    std::vector<DuplicateAssignments> groups;
    for (auto& [code, folders] : by_code) {
        if (folders.size() < 2) continue;
        // The keys are computed before sorting because each one reads the folder from disk.
        std::vector<std::pair<FolderOrder, fs::path>> ordered;
        for (const auto& folder : folders) ordered.emplace_back(folder_order(folder), folder);
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return comes_before(a.first, b.first); });
        // The best folder is kept and the rest are merged into it, in order of rank: three folders
        // with code A3 give one to keep and two to merge.
        DuplicateAssignments group{code.first + std::to_string(code.second), ordered.front().second, {}};
        for (std::size_t i = 1; i < ordered.size(); ++i) group.merge.push_back(ordered[i].second);
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<fs::path> find_loose_project_files(const fs::path& project) {
    std::vector<fs::path> loose;
    for (const auto& file : list_files(project)) {
        // The marker belongs directly in the project folder and must not be taken for a loose
        // file.
        if (file.filename() == project_marker_name) continue;
        // Kinds not named here stay where they are.
        switch (classify_project_file(file, "")) {
        case ProjectFileKind::Assignment:
        case ProjectFileKind::Rubric:
        case ProjectFileKind::Session:
        case ProjectFileKind::ClassList:
        case ProjectFileKind::Gradebook: loose.push_back(file); break;
        default: break;
        }
    }
    // Session files in the project's own sessions folder are loose as well; other files there are
    // not.
    for (const auto& file : files_of_real_folder(project / sessions_folder_name))
        if (is_session_file(file)) loose.push_back(file);
    return loose;
}

std::vector<fs::path> find_stray_files(const fs::path& assignment_folder) {
    std::vector<fs::path> stray;
    for (const auto& file : list_files(assignment_folder)) {
        auto name = file.filename();
        // These belong in the folder or are clutter, so they are ruled out before the file is
        // classified.
        if (name == assignment_rubric_name || name == assignment_file_name || is_system_file(file)) continue;
        if (is_session_file(file) || classify_project_file(file, "") == ProjectFileKind::Assignment)
            stray.push_back(file);
    }
    return stray;
}

std::vector<fs::path> find_duplicate_rubrics(const fs::path& project) {
    std::vector<std::pair<FileAge, fs::path>> rubrics;
    for (const auto& file : files_of_real_folder(project / "Rubrics"))
        if (lower_extension(file) == "json") rubrics.emplace_back(file_age(file), file);
    // Oldest first, so the copy that stays is the oldest of those with the same contents.
    std::stable_sort(rubrics.begin(), rubrics.end(), [](const auto& a, const auto& b) { return is_older(a.first, b.first); });
    std::vector<fs::path> first_copies, duplicates;
    for (const auto& [age, file] : rubrics) {
        // Comparing with first copies is enough, since a repeat equals one of them. Of three
        // identical files, the oldest stays and two are duplicates.
        bool repeated = std::any_of(first_copies.begin(), first_copies.end(),
                                    [&](const fs::path& first) { return same_file_contents(file, first); });
        (repeated ? duplicates : first_copies).push_back(file);
    }
    return duplicates;
}

// Gives the old and new name, or nothing when no name can be formed, the folder already has it, or
// an entry beside it has taken it.
std::optional<std::pair<std::string, std::string>> planned_rename(const fs::path& folder) {
    auto new_name = assignment_folder_name(read_assignment_summary(folder).info);
    if (!new_name) return std::nullopt;
    std::string current = folder_name_text(folder);
    if (*new_name == current) return std::nullopt;
    if (entry_exists(without_trailing_separator(folder).parent_path() / *new_name)) return std::nullopt;
    return std::make_pair(current, *new_name);
}

std::uint64_t TidyPlan::total() const {
    std::uint64_t sum = loose + stray + duplicate_rubrics + renames.size();
    // Counts the folders to be merged away, not the groups: 2 loose files, 1 stray, 1 rename and
    // one group merging 2 folders make 6.
    for (const auto& group : duplicates) sum += group.merge.size();
    return sum;
}

TidyPlan build_tidy_plan(const fs::path& project) {
    TidyPlan plan;
    // Names of folders that the merge step would remove; they are skipped below, as there would be
    // nothing left to rename.
    std::vector<std::string> merged_names;
    for (const auto& group : group_duplicate_assignments(project)) {
        DuplicateGroupNames names{group.code, folder_name_text(group.keep), {}};
        for (const auto& folder : group.merge) names.merge.push_back(folder_name_text(folder));
        merged_names.insert(merged_names.end(), names.merge.begin(), names.merge.end());
        plan.duplicates.push_back(std::move(names));
    }
    // The listing shows the project before any merge, so stray files in folders due to be merged
    // are counted too.
    auto folders = list_assignment_folders(project);
    for (const auto& folder : folders) plan.stray += find_stray_files(folder).size();
    plan.loose = find_loose_project_files(project).size();
    plan.duplicate_rubrics = find_duplicate_rubrics(project).size();
    for (const auto& folder : folders) {
        std::string name = folder_name_text(folder);
        if (std::find(merged_names.begin(), merged_names.end(), name) != merged_names.end()) continue;
        // The same condition as in the last step of the tidy run; the two must change together.
        if (!names_code_alone(folder)) continue;
        if (auto rename = planned_rename(folder)) plan.renames.push_back(*rename);
    }
    return plan;
}

nlohmann::ordered_json tidy_plan_json(const TidyPlan& plan) {
    using Ordered = nlohmann::ordered_json;
    // Starts as an array because a default value would be null: a plan without duplicates has to
    // give an empty list.
    Ordered duplicates = Ordered::array();
    for (const auto& group : plan.duplicates)
        duplicates.push_back({{"code", group.code}, {"keep", group.keep}, {"merge", group.merge}});
    Ordered renames = Ordered::array();
    // Each rename is a pair in an array, the current name first.
    for (const auto& [from, to] : plan.renames) renames.push_back(Ordered::array({from, to}));
    return {{"loose", plan.loose},   {"duplicates", duplicates}, {"stray", plan.stray},
            {"duplicateRubrics", plan.duplicate_rubrics}, {"renames", renames}, {"total", plan.total()}};
}

}  // namespace scoreharbour
