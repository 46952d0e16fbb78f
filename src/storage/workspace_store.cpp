/*
 * Guards the saved workspace text at three points: a JSON check before saving, a forgiving read,
 * and a rename that puts an unusable file aside. The functions keep no state; the caller passes
 * the path and the time.
 */
#include "storage/workspace_store.h"

#include "storage/file_names.h"
#include "storage/file_utils.h"
#include "storage/json_text.h"
#include "storage/unicode_text.h"

namespace scoreharbour {

Status check_session_data(std::string_view contents) {
    if (auto checked = check_json_text(contents); !checked)
        return checked.failure().after("Refusing to save invalid session data: ");
    return done();
}

Result<std::optional<std::string>> read_workspace_file(const std::filesystem::path& file) {
    auto content = read_regular_file(file);
    // A missing file is told from the read's own error, and is a success without a value, not a
    // failure.
    if (content.failed_with(std::errc::no_such_file_or_directory)) return std::optional<std::string>{};
    if (!content) return content.failure().after("Could not read " + path_text(file) + ": ");
    return std::optional<std::string>{utf8_lossy(*content)};
}

std::string damaged_workspace_name(std::uint64_t seconds) {
    return "workspace-damaged-" + std::to_string(seconds) + ".json";
}

Status set_aside_workspace_file(const std::filesystem::path& file, std::uint64_t seconds) {
    if (!entry_exists(file)) return done();
    const auto wanted = file.parent_path() / damaged_workspace_name(seconds);
    // A name taken between the look and the rename means: look again.
    constexpr int attempts = 100;
    const std::string could_not = "Could not set aside " + path_text(file) + ": ";
    // Outlives the loop, so that running out of attempts still reports the last cause.
    Failure last;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // The name is only free at the time of the look, so the rename itself must refuse to
        // replace.
        auto free_name = unique_file_name(wanted);
        if (!free_name) return fail(could_not + std::string(no_free_name_cause));
        auto renamed = rename_without_replacing(file, *free_name);
        if (renamed) return done();
        last = renamed.failure();
        // Only a taken name is worth another try; other causes end the loop at once.
        if (!last.is(std::errc::file_exists)) break;
    }
    return last.after(could_not);
}

}  // namespace scoreharbour
