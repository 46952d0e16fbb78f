/*
 * Decides what kind a project file is, from its extension first, then its top folder, and from its
 * JSON contents only when those two leave it open. Reading goes through one bounded look that also
 * collects the members a session entry needs, so a caller that keeps the look need not open the
 * file again. A file that cannot be read is no error: it ends as Export or Other.
 */
#include "project/file_kinds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <nlohmann/json.hpp>

#include "assignments/text_rules.h"
#include "project/file_entries.h"
#include "project/project_basics.h"
#include "storage/file_utils.h"

namespace scoreharbour {

namespace {

// The members the rules below look at.
const JsonPeekRequest& kind_request() {
    // A rule added to kind_by_contents needs its member listed here too, since the rules see a
    // file only through this request.
    static const JsonPeekRequest request{{"projects"},      {"students"},        {"grades"},
                                         {"sessionExport"}, {"rubric", "criteria"}, {"classList"},
                                         {"gradingData"},   {"assignmentTitle"}, {"kind"},
                                         {"criteria"}};
    return request;
}

const JsonPeekRequest& project_json_request() {
    // Copies the kind members and adds the session ones, so one parse serves both the
    // classification and the session summary.
    static const JsonPeekRequest request = JsonPeekRequest(kind_request()).add(session_request());
    return request;
}

// The bytes of a file that `stat` has just found regular. Opened without
// blocking and checked again once open, so a pipe or device put in its
// place meanwhile is never read. Nothing when it cannot be read.
std::optional<std::string> read_checked_regular_file(const std::filesystem::path& path, const struct stat& seen) {
    int fd = -1;
    do {
        // Without O_NONBLOCK, opening a pipe that has no writer would wait; O_NOCTTY keeps a
        // terminal from becoming the process's controlling one.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::nullopt;
    // Closes the descriptor on each return below, the failing ones included.
    struct Closing {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{fd};
    struct stat status {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    // One byte more than the size seen: a regular file that gives less than
    // was asked for has ended, so one read is usually all it takes.
    std::string bytes(static_cast<std::size_t>(std::max(status.st_size, seen.st_size)) + 1, '\0');
    std::size_t length = 0;
    // A file of 100 bytes gets a buffer of 101: the read asks for 101, gets 100 and the loop ends.
    // With a buffer of exactly 100 the read would fill it, and a second one would be needed to
    // learn that the file had ended.
    for (;;) {
        if (length == bytes.size()) bytes.resize(bytes.size() * 2);  // it grew meanwhile
        std::size_t wanted = bytes.size() - length;
        ssize_t count = ::read(fd, bytes.data() + length, wanted);
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        length += static_cast<std::size_t>(count);
        if (static_cast<std::size_t>(count) < wanted) break;
    }
    // Cuts off the zero bytes that were never read into, which would otherwise reach the JSON
    // parser.
    bytes.resize(length);
    return bytes;
}

bool is_array_member(const JsonPeek& object, std::string_view key) {
    const JsonPeek* found = object.member(key);
    return found && found->is_array();
}

}  // namespace

// "Notes.JSON" gives "json"; a name without an extension, or ending in a bare dot, gives an empty
// string.
std::string lower_extension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    if (extension.size() <= 1 || !text::is_valid_utf8(extension)) return {};
    return text::ascii_lower(std::string_view(extension).substr(1));
}

// "Rubrics/Old" gives "rubrics". Without a separator the whole label is taken, and an empty label
// stays empty.
std::string top_folder(std::string_view folder_label) {
    auto end = folder_label.find_first_of("/\\");
    return text::ascii_lower(folder_label.substr(0, end));
}

// The order decides when several rules fit, so the more telling combinations come first. An object
// with a rubric holding criteria and a classList is a Session, although the last rule would call
// it a Rubric; one with a text assignmentTitle and criteria is an Assignment.
std::optional<ProjectFileKind> kind_by_contents(const JsonPeek& value) {
    if (!value.is_object()) return std::nullopt;
    const JsonPeek* grades = value.member("grades");
    if (is_array_member(value, "projects") && is_array_member(value, "students") && grades && grades->is_object())
        return ProjectFileKind::Gradebook;
    if (value.contains("sessionExport")) return ProjectFileKind::Session;
    if (value.contains("rubric") && (value.contains("classList") || value.contains("gradingData")))
        return ProjectFileKind::Session;
    const JsonPeek* title = value.member("assignmentTitle");
    if (title && title->is_string()) return ProjectFileKind::Assignment;
    const JsonPeek* kind = value.member("kind");
    if (kind && kind->is_string() && kind->scalar.get_ref<const std::string&>() == "quillmap/assignment")
        return ProjectFileKind::Assignment;
    if (is_array_member(value, "criteria")) return ProjectFileKind::Rubric;
    const JsonPeek* rubric = value.member("rubric");
    if (rubric && rubric->is_object() && is_array_member(*rubric, "criteria")) return ProjectFileKind::Rubric;
    return std::nullopt;
}

std::optional<ProjectFileKind> kind_by_contents(const nlohmann::json& value) {
    return kind_by_contents(peek_json_value(value, kind_request()));
}

ProjectJsonLook look_at_project_json(const std::filesystem::path& path) {
    ProjectJsonLook look;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return look;
    // Set before the checks that may end the look, so a file too large to inspect still has its
    // time.
    look.modified = modified_milliseconds(status.st_mtim);
    // The size is tested before opening, so an oversized file costs no read.
    if (!S_ISREG(status.st_mode) || static_cast<std::uintmax_t>(status.st_size) > max_inspected_file_size) return look;
    if (auto bytes = read_checked_regular_file(path, status))
        look.contents = peek_json_text(skip_byte_order_marks(*bytes), project_json_request());
    return look;
}

std::optional<JsonPeek> peek_project_json(const std::filesystem::path& path) {
    return look_at_project_json(path).contents;
}

// A .json file in one of the three named folders takes its kind from the folder and is not opened,
// so `look` stays empty there. Elsewhere `look` is set even when reading failed, which tells a
// failed look from none.
ClassifiedFile classify_and_peek(const std::filesystem::path& path, std::string_view folder_label) {
    ClassifiedFile file;
    std::string top = top_folder(folder_label);
    std::string extension = lower_extension(path);
    std::optional<ProjectFileKind> kind;
    if (extension == "xls" || extension == "xlsx") {
        kind = ProjectFileKind::ClassList;
    } else if (extension == "scoreharbour") {
        kind = ProjectFileKind::Session;
    } else if (extension == "json") {
        if (top == "rubrics") kind = ProjectFileKind::Rubric;
        else if (top == "sessions") kind = ProjectFileKind::Session;
        else if (top == "gradebooks") kind = ProjectFileKind::Gradebook;
        else {
            file.look = look_at_project_json(path);
            if (file.look->contents) kind = kind_by_contents(*file.look->contents);
        }
    }
    // Only files still without a kind get here: a .pdf under "Exports/Term" is an Export, while an
    // .xlsx there is already a ClassList.
    if (kind) file.kind = *kind;
    else file.kind = top == "exports" ? ProjectFileKind::Export : ProjectFileKind::Other;
    return file;
}

ProjectFileKind classify_project_file(const std::filesystem::path& path, std::string_view folder_label) {
    return classify_and_peek(path, folder_label).kind;
}

// Passes no folder label, so a .json file is read and judged by its contents even when it lies in
// a rubrics folder.
bool is_session_file(const std::filesystem::path& path) {
    std::string extension = lower_extension(path);
    if (extension == "scoreharbour") return true;
    return extension == "json" && classify_project_file(path, "") == ProjectFileKind::Session;
}

}  // namespace scoreharbour
