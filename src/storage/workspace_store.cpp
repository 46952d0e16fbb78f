#include "storage/workspace_store.h"

#include <cerrno>

#include "storage/file_names.h"
#include "storage/file_utils.h"
#include "storage/json_text.h"

namespace scoreharbour {

std::optional<std::string> invalid_session_data(std::string_view contents) {
    if (auto fault = json_fault(contents)) return "Refusing to save invalid session data: " + *fault;
    return std::nullopt;
}

std::string damaged_workspace_name(std::uint64_t seconds) {
    return "workspace-damaged-" + std::to_string(seconds) + ".json";
}

Status set_aside_workspace_file(const std::filesystem::path& file, std::uint64_t seconds) {
    if (!entry_exists(file)) return done();
    const auto wanted = file.parent_path() / damaged_workspace_name(seconds);
    // A name taken between the look and the rename means: look again.
    constexpr int attempts = 100;
    FileFault last;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        auto free_name = unique_file_name(wanted);
        if (!free_name) return fail("Could not set aside " + path_text(file) + ": " + std::string(no_free_name_cause));
        auto fault = rename_without_replacing(file, *free_name);
        if (!fault) return done();
        last = *fault;
        if (fault->code != EEXIST) break;
    }
    return fail("Could not set aside " + path_text(file) + ": " + last.cause);
}

}  // namespace scoreharbour
