/*
 * Builds a picture of a folder in two passes that share one entry budget. The first walks the
 * folder breadth first, sorts files into lists by kind and leaves the assignments folder at the
 * top alone; the second reads the assignment folders one by one. Sessions and exports found inside
 * assignments then join the general lists, and after that the lists are sorted and cut, so the
 * order of these steps matters. The result is a plain struct, which a separate function turns into
 * JSON for the interface.
 */
#include "project/project_scan.h"

#include <algorithm>
#include <deque>
#include <system_error>

#include "assignments/text_rules.h"
#include "project/file_kinds.h"
#include "project/project_basics.h"
#include "project/visible_names.h"
#include "storage/file_utils.h"

namespace scoreharbour {

namespace fs = std::filesystem;

namespace {

// The scanned folder and two levels of sub-folders below it are listed.
constexpr int deepest_listed_folder = 2;

// What a scan may still look at.
class EntryBudget {
public:
    // False once the limit is met, from then on.
    bool take() {
        // The mark is set by a refused request, not by the last one granted. A folder with exactly
        // 20000 entries therefore counts as fully scanned; the 20001st request sets it.
        if (used_ >= scan_entry_limit) {
            spent_ = true;
            return false;
        }
        ++used_;
        return true;
    }
    bool spent() const { return spent_; }

private:
    std::size_t used_ = 0;
    bool spent_ = false;
};

struct PendingFolder {
    fs::path path;
    std::string label;
    int depth = 0;
};

// Assignment files met by the walk land among the others, since the struct has no list of its own
// for them. The reference points into `scan`, so it must not outlive it.
std::vector<ProjectFileEntry>& list_for(ProjectScan& scan, ProjectFileKind kind) {
    switch (kind) {
    case ProjectFileKind::Rubric: return scan.rubrics;
    case ProjectFileKind::Session: return scan.sessions;
    case ProjectFileKind::ClassList: return scan.class_lists;
    case ProjectFileKind::Gradebook: return scan.gradebooks;
    case ProjectFileKind::Export: return scan.exports;
    case ProjectFileKind::Assignment:
    case ProjectFileKind::Other: break;
    }
    return scan.others;
}

// The assignments folder is skipped only directly below the scanned folder, because `scan_project`
// reads that one separately; a folder of the same name deeper down is walked like the rest.
// "Feedback Files" is skipped at every depth. Both comparisons ignore ASCII case.
bool skipped_folder(std::string_view name, int depth) {
    if (depth == 0 && text::equals_ignoring_ascii_case(name, assignments_folder_name)) return true;
    return text::equals_ignoring_ascii_case(name, "Feedback Files");
}

void walk(const fs::path& root, ProjectScan& scan, EntryBudget& budget) {
    // Taking from the front and adding at the back visits shallow folders before deep ones, so
    // when the budget runs out it is the deeper levels that go unseen.
    std::deque<PendingFolder> work{{root, "", 0}};
    while (!work.empty() && !budget.spent()) {
        PendingFolder current = std::move(work.front());
        work.pop_front();
        std::error_code error;
        fs::directory_iterator entries(current.path, error);
        // A folder that cannot be opened is passed over, and the scan carries on with the rest.
        if (error) continue;
        for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
            // The budget is charged before the name is looked at, so hidden and skipped entries
            // count towards the limit as well.
            if (error || !budget.take()) break;
            std::string name = it->path().filename().string();
            if (!is_listed_entry_name(name)) continue;
            std::error_code status_error;
            // An entry whose status cannot be read does not count as a folder and goes on to be
            // classified as a file.
            if (it->is_directory(status_error)) {  // links to folders are followed, within the depth limit
                // The scanned folder has depth 0. Files in a folder of depth 2 are still listed,
                // but its own sub-folders are not queued, which also keeps a link that leads back
                // up from looping for ever.
                if (skipped_folder(name, current.depth) || current.depth >= deepest_listed_folder) continue;
                // The label is the path below the scanned folder with "/" between names: "Week 1"
                // inside "Drafts" gives "Drafts/Week 1". Files directly in the scanned folder have
                // an empty label.
                std::string label = current.label.empty() ? name : current.label + "/" + name;
                work.push_back({it->path(), std::move(label), current.depth + 1});
                continue;
            }
            if (name == project_marker_name) continue;
            auto classified = classify_and_peek(it->path(), current.label);
            // When classifying already looked at the file, the modification time it found is
            // handed on to the entry.
            list_for(scan, classified.kind)
                .push_back(classified.look ? make_file_entry(it->path(), current.label, classified.look->modified)
                                           : make_file_entry(it->path(), current.label));
        }
    }
}

// Newest first, with equal times ordered by name. The cut must follow the sort, or it would drop
// entries by the order they were found in.
void sort_and_cut(std::vector<ProjectFileEntry>& files) {
    std::stable_sort(files.begin(), files.end(), [](const ProjectFileEntry& a, const ProjectFileEntry& b) {
        if (a.modified != b.modified) return a.modified > b.modified;
        return a.name < b.name;
    });
    if (files.size() > scan_list_limit) files.resize(scan_list_limit);
}

nlohmann::ordered_json entries_json(const std::vector<ProjectFileEntry>& files) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& file : files) list.push_back(file_entry_json(file));
    return list;
}

}  // namespace

Result<ProjectScan> scan_project(const fs::path& given) {
    std::error_code error;
    if (!fs::is_directory(given, error))
        return fail(path_text(given) + " is not a folder (it may have been moved or deleted).");
    // Joins and the project name use the path without its trailing separator, while `scan.path`
    // reports the path as it was given.
    const fs::path folder = without_trailing_separator(given);

    ProjectScan scan;
    scan.path = path_text(given);
    scan.name = project_name_of(folder);
    scan.is_project = require_project_folder(folder).ok();
    for (const auto& kind : project_folder_kinds) {
        std::error_code kind_error;
        if (!fs::is_directory(folder / kind.folder_name, kind_error)) scan.missing_folders.emplace_back(kind.folder_name);
    }
    // A marker that is absent, unreadable or not an object is no error here; the categories then
    // stay an empty object.
    if (auto marker = read_json_file(folder / project_marker_name); marker.ok() && marker->is_object()) {
        auto categories = marker->find("categories");
        if (categories != marker->end() && categories->is_object()) scan.categories = *categories;
    }

    EntryBudget budget;
    walk(folder, scan, budget);

    fs::path assignments = folder / assignments_folder_name;
    for (const auto& assignment : list_subfolders(assignments)) {
        // The budget is the one the walk drew on. If the walk used it up, no assignment is read.
        if (!budget.take()) break;
        scan.assignments.push_back(read_assignment_summary(assignment));
    }
    // Read after both passes, so a stop in either one is reported.
    scan.stopped_early = budget.spent();
    std::stable_sort(scan.assignments.begin(), scan.assignments.end(), compare_assignment_summaries);
    // Counts assignment files lying directly in the assignments folder instead of in a folder of
    // their own. This listing is not charged to the budget.
    for (const auto& file : list_files(assignments))
        if (classify_project_file(file, "") == ProjectFileKind::Assignment) ++scan.loose_assignment_files;

    // Has to run before the cut below, so that files from assignment folders compete with the
    // walked ones for the 200 places.
    for (const auto& assignment : scan.assignments) {
        for (const auto& session : assignment.sessions) scan.sessions.push_back(session.file);
        scan.exports.insert(scan.exports.end(), assignment.exports.begin(), assignment.exports.end());
    }
    for (auto* files : {&scan.rubrics, &scan.sessions, &scan.class_lists, &scan.gradebooks, &scan.exports, &scan.others})
        sort_and_cut(*files);
    return scan;
}

nlohmann::ordered_json project_scan_json(const ProjectScan& scan) {
    auto assignments = nlohmann::ordered_json::array();
    for (const auto& assignment : scan.assignments) assignments.push_back(assignment_summary_json(assignment));
    nlohmann::ordered_json json = {{"path", scan.path},
                                   {"name", scan.name},
                                   {"isProject", scan.is_project},
                                   {"rubrics", entries_json(scan.rubrics)},
                                   {"sessions", entries_json(scan.sessions)},
                                   {"classLists", entries_json(scan.class_lists)},
                                   {"gradebooks", entries_json(scan.gradebooks)},
                                   {"exports", entries_json(scan.exports)},
                                   {"others", entries_json(scan.others)},
                                   {"missingFolders", scan.missing_folders},
                                   {"looseAssignmentFiles", scan.loose_assignment_files},
                                   {"assignments", std::move(assignments)},
                                   {"categories", scan.categories}};
    // Only when it happened, so a whole scan keeps the answer it always had.
    if (scan.stopped_early) json["stoppedEarly"] = true;
    return json;
}

}  // namespace scoreharbour
