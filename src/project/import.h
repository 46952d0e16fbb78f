#pragma once

// Taking files into a course project: each goes where its kind belongs
// (assignment folders, Sessions, Rubrics, Class Lists, Gradebooks, Exports).
// One routine, `import_file_into_project`, serves the import command, the
// starter copies and the tidy; nothing is deleted except a moved file whose
// identical copy already lies in place, and replaced files go to ".history".

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "lib/command_table.h"
#include "lib/result.h"
#include "project/project_basics.h"
#include "storage/file_utils.h"

namespace scoreharbour {

// [source, destination] or [old folder, new folder], as path texts.
using AssignmentMove = std::pair<std::string, std::string>;

struct ImportReport {
    std::vector<AssignmentMove> placed;
    std::vector<std::string> already;
    std::vector<std::string> skipped;
    std::vector<std::string> errors;
    std::vector<AssignmentMove> merged;
    std::vector<std::string> kept;

    // Each list of `other` after the list of the same name.
    void append(const ImportReport& other);
    bool operator==(const ImportReport&) const = default;
};

nlohmann::ordered_json import_report_json(const ImportReport& report);

// Imports one file and adds its outcome to `report`; never fails as a whole.
void import_file_into_project(const std::filesystem::path& project, const std::filesystem::path& file, TransferMode mode,
                              ImportReport& report);

struct TakenIn {
    std::filesystem::path folder;
    bool changed = false;
};

// Writes the details into the assignment folder they belong to, made when
// missing; an older assignment.json that differs is kept in ".history".
// The failure is the sentence of the step that failed.
Result<TakenIn> take_in_assignment_file(const std::filesystem::path& project, const nlohmann::json& details,
                                        const std::filesystem::path& source_file);

// Assignment Details in a JSON value: the value itself, a converted Quillmap
// assignment, or the details form of a session; nothing otherwise.
std::optional<nlohmann::json> extract_assignment_details(const nlohmann::json& value);

// The rubric's title trimmed and lower-cased, empty when there is none.
std::string rubric_title_key(const std::filesystem::path& file);

// Why a file is not taken: the JSON reader's reason, or what it is not.
std::string explain_unrecognised_file(const std::filesystem::path& file);

void add_import_commands(CommandTable& table);

}  // namespace scoreharbour
