/*
 * Remembers folders and puts one into a chooser request that has none. StartFolders keeps three
 * candidates under a mutex and checks that they exist only when asked. StartFolderDialogs sends
 * its open, save and folder requests through ask_from_start, which asks the wrapped dialogs and
 * feeds a local pick back as the last choice, so one chooser can affect where the next one starts.
 */
#include "dialogs/start_folders.h"

#include <system_error>


namespace scoreharbour {

namespace {

bool is_folder(const std::filesystem::path& path) {
    std::error_code error;
    // With an error_code, a missing or unreadable path gives false instead of an exception.
    return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

void StartFolders::document_in_use(const std::filesystem::path& path) {
    // A relative path would depend on the process's working folder, so it is ignored and the
    // earlier folder stays.
    if (!path.is_absolute()) return;
    std::lock_guard lock(mutex_);
    document_folder_ = path.parent_path();
}

void StartFolders::chosen(const std::filesystem::path& path, bool folder) {
    if (!path.is_absolute()) return;
    std::lock_guard lock(mutex_);
    last_chosen_ = folder ? path : path.parent_path();
}

void StartFolders::project_in_use(const std::filesystem::path& folder) {
    if (!folder.is_absolute()) return;
    std::lock_guard lock(mutex_);
    project_ = folder;
}

std::optional<std::filesystem::path> StartFolders::start_folder() const {
    {
        std::lock_guard lock(mutex_);
        // List order is priority. A folder that has vanished is skipped but not forgotten, so it
        // counts again if it returns.
        for (const auto& remembered : {document_folder_, last_chosen_, project_})
            if (remembered && is_folder(*remembered)) return remembered;
    }
    if (auto documents = folders_.documents(); documents && is_folder(*documents)) return *documents;
    return std::nullopt;
}

std::optional<std::filesystem::path> StartFolderDialogs::start(
    const std::optional<std::filesystem::path>& given) const {
    // An empty path counts as none given; any other is passed on without a check that it exists.
    if (given && !given->empty()) return given;
    return folders_.start_folder();
}

namespace {

// These two overloads let ask_from_start treat a list and an optional alike. The pointer is valid
// only while `picked` lives.
const platform::PickedEntry* first_picked(const std::vector<platform::PickedEntry>& picked) {
    return picked.empty() ? nullptr : &picked.front();
}

const platform::PickedEntry* first_picked(const std::optional<platform::PickedEntry>& picked) {
    return picked ? &*picked : nullptr;
}

}  // namespace

// Asks `ask` with the start folder filled in and remembers a local choice.
template <class Request, class Ask>
auto StartFolderDialogs::ask_from_start(const Request& request, bool folder, Ask ask) {
    auto asked = request;
    asked.start_folder = start(request.start_folder);
    auto picked = ask(asked);
    // Of several picks only the first is remembered. A cancel or a pick that is not local leaves
    // the last choice alone.
    if (const auto* first = first_picked(picked); first && first->local) folders_.chosen(first->text, folder);
    return picked;
}

std::vector<platform::PickedEntry> StartFolderDialogs::open_files(const platform::OpenFilesRequest& request) {
    return ask_from_start(request, false, [this](const auto& asked) { return dialogs_.open_files(asked); });
}

std::optional<platform::PickedEntry> StartFolderDialogs::save_file(const platform::SaveFileRequest& request) {
    return ask_from_start(request, false, [this](const auto& asked) { return dialogs_.save_file(asked); });
}

std::optional<platform::PickedEntry> StartFolderDialogs::pick_folder(const platform::FolderRequest& request) {
    return ask_from_start(request, true, [this](const auto& asked) { return dialogs_.pick_folder(asked); });
}

}  // namespace scoreharbour
