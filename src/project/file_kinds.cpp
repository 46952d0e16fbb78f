#include "project/file_kinds.h"

#include <system_error>

#include "assignments/text_rules.h"
#include "project/project_basics.h"

namespace scoreharbour {

namespace {

bool has(const nlohmann::json& object, const char* key) { return object.contains(key); }

bool is_array_member(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_array();
}

// Reads the JSON of a regular file no larger than the limit; nothing else is opened.
std::optional<nlohmann::json> read_small_json(const std::filesystem::path& path) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return std::nullopt;
    auto size = std::filesystem::file_size(path, error);
    if (error || size > max_inspected_file_size) return std::nullopt;
    auto value = read_json_file(path);
    if (!value.ok()) return std::nullopt;
    return std::move(value).value();
}

}  // namespace

std::string lower_extension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    if (extension.size() <= 1 || !text::is_valid_utf8(extension)) return {};
    return text::ascii_lower(std::string_view(extension).substr(1));
}

std::string top_folder(std::string_view folder_label) {
    auto end = folder_label.find_first_of("/\\");
    return text::ascii_lower(folder_label.substr(0, end));
}

std::optional<ProjectFileKind> kind_by_contents(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    auto grades = value.find("grades");
    if (is_array_member(value, "projects") && is_array_member(value, "students") && grades != value.end() &&
        grades->is_object())
        return ProjectFileKind::Gradebook;
    if (has(value, "sessionExport")) return ProjectFileKind::Session;
    if (has(value, "rubric") && (has(value, "classList") || has(value, "gradingData"))) return ProjectFileKind::Session;
    auto title = value.find("assignmentTitle");
    if (title != value.end() && title->is_string()) return ProjectFileKind::Assignment;
    auto kind = value.find("kind");
    if (kind != value.end() && kind->is_string() && kind->get<std::string>() == "quillmap/assignment")
        return ProjectFileKind::Assignment;
    if (is_array_member(value, "criteria")) return ProjectFileKind::Rubric;
    auto rubric = value.find("rubric");
    if (rubric != value.end() && rubric->is_object() && is_array_member(*rubric, "criteria"))
        return ProjectFileKind::Rubric;
    return std::nullopt;
}

ProjectFileKind classify_project_file(const std::filesystem::path& path, std::string_view folder_label) {
    std::string top = top_folder(folder_label);
    std::string extension = lower_extension(path);
    std::optional<ProjectFileKind> kind;
    if (extension == "xls" || extension == "xlsx") {
        kind = ProjectFileKind::ClassList;
    } else if (extension == "scoreharbour") {
        kind = ProjectFileKind::Session;
    } else if (extension == "json") {
        if (top == "rubrics") return ProjectFileKind::Rubric;
        if (top == "sessions") return ProjectFileKind::Session;
        if (top == "gradebooks") return ProjectFileKind::Gradebook;
        if (auto value = read_small_json(path)) kind = kind_by_contents(*value);
    }
    if (kind) return *kind;
    return top == "exports" ? ProjectFileKind::Export : ProjectFileKind::Other;
}

bool is_session_file(const std::filesystem::path& path) {
    std::string extension = lower_extension(path);
    if (extension == "scoreharbour") return true;
    return extension == "json" && classify_project_file(path, "") == ProjectFileKind::Session;
}

}  // namespace scoreharbour
