/*
 * Checks paths and names that arrive from outside before other code reads or writes them. Two of
 * the checks take a project folder, confirm it first, and then compare folders by their written
 * form, so the file concerned may still be absent. The third starts from the file alone, resolves
 * it on disk and climbs its parents until one proves to be a project. A refusal comes back as a
 * failure, and nothing here creates or changes a file.
 */
#include "project/project_files.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "assignments/assignment_folders.h"
#include "assignments/text_rules.h"
#include "project/file_kinds.h"
#include "project/project_basics.h"
#include "project/visible_names.h"
#include "storage/file_utils.h"
#include "storage/project_links.h"

namespace scoreharbour {

namespace fs = std::filesystem;

namespace {

// The folder as written, not where it leads: a linked folder's target
// names no folder of the project, however the link resolves.
bool same_folder_as_written(const fs::path& a, const fs::path& b) {
    return without_trailing_separator(a.lexically_normal()) == without_trailing_separator(b.lexically_normal());
}

// Strips repeatedly, so "quiz.json.json" becomes "quiz" and the save target ends in one ".json".
std::string without_json_suffixes(std::string name) {
    constexpr std::string_view suffix = ".json";
    while (name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return name;
}

}  // namespace

Result<fs::path> require_rubric_or_gradebook_file(const fs::path& project, const fs::path& path) {
    if (auto checked = require_project_folder(project); !checked.ok()) return checked.failure();
    std::string file_name = path.filename().string();
    bool accepted = lower_extension(path) == "json" && is_listed_entry_name(file_name);
    // A good name is not enough: the flag drops back to false and the folder check must set it
    // again. A JSON file directly in one of the two folders passes, while one in a sub-folder of
    // it fails because its parent differs.
    if (accepted) {
        accepted = false;
        for (const char* kind : {"rubrics", "gradebooks"}) {
            auto folder = project_folder_for_kind(kind);
            if (folder && lies_below_project(project, path) && same_folder_as_written(path.parent_path(), project / *folder))
                accepted = true;
        }
    }
    if (!accepted) return fail(path_text(path) + " is not a rubric or gradebook file of this project.");
    return path;
}

Result<fs::path> project_save_target(const fs::path& project, std::string_view kind, std::string_view file_name) {
    if (auto checked = require_project_folder(project); !checked.ok()) return checked.failure();
    // Other kinds become an empty optional here, even when they do have a project folder.
    auto folder = kind == "rubrics" || kind == "gradebooks" ? project_folder_for_kind(kind) : std::nullopt;
    if (!folder) return fail("Files cannot be saved to the " + std::string(kind) + " folder.");
    auto name = visible_file_name(without_json_suffixes(text::trim(file_name)));
    if (!name) return fail("\"" + std::string(file_name) + "\" is not a usable file name.");
    return project / *folder / (*name + ".json");
}

Status require_file_in_a_project(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    if (error) return fail(system_cause(error));
    if (!fs::is_regular_file(resolved, error)) return fail(std::string(not_regular_file_cause));
    // Climbs from the resolved path, so a link is judged by where it leads. The root is its own
    // parent, which ends the loop after the root has been tried too.
    for (fs::path folder = resolved.parent_path();; folder = folder.parent_path()) {
        if (require_project_folder(folder).ok()) return done();
        if (folder == folder.parent_path()) break;
    }
    return fail("it does not lie inside a ScoreHarbour project folder");
}

}  // namespace scoreharbour
