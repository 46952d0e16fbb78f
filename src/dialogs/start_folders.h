#pragma once

// Where a file chooser opens when its caller names no folder of its own:
// the folder of the document in use, else the folder last chosen in this
// run, else the project in use, else the Documents folder; never the
// process's working folder, nor the program's own data folder.

#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace scoreharbour {

class StartFolders {
public:
    explicit StartFolders(const platform::UserFolders& folders) : folders_(folders) {}

    // A document was opened or saved at `path`.
    void document_in_use(const std::filesystem::path& path);
    // The user chose `path` in a chooser: a file, or a folder when `is_folder`.
    void chosen(const std::filesystem::path& path, bool is_folder);
    // The page works in the project at `folder`.
    void project_in_use(const std::filesystem::path& folder);

    // The folder a chooser with no folder of its own starts in, if any exists.
    std::optional<std::filesystem::path> start_folder() const;

private:
    const platform::UserFolders& folders_;
    mutable std::mutex mutex_;
    std::optional<std::filesystem::path> document_folder_;
    std::optional<std::filesystem::path> last_chosen_;
    std::optional<std::filesystem::path> project_;
};

// The dialogs with the start folder filled in where the request has none,
// and every local choice remembered.
class StartFolderDialogs final : public platform::Dialogs {
public:
    StartFolderDialogs(platform::Dialogs& dialogs, StartFolders& folders) : dialogs_(dialogs), folders_(folders) {}

    void message(const platform::MessageRequest& request) override { dialogs_.message(request); }
    bool confirm(const platform::ConfirmRequest& request) override { return dialogs_.confirm(request); }
    std::optional<std::size_t> choose(const platform::ChoiceRequest& request) override {
        return dialogs_.choose(request);
    }
    void message_without_waiting(const platform::MessageRequest& request) override {
        dialogs_.message_without_waiting(request);
    }
    void about(const platform::AboutRequest& request) override { dialogs_.about(request); }

    std::vector<platform::PickedEntry> open_files(const platform::OpenFilesRequest& request) override;
    std::optional<platform::PickedEntry> save_file(const platform::SaveFileRequest& request) override;
    std::optional<platform::PickedEntry> pick_folder(const platform::FolderRequest& request) override;

    platform::Dialogs& inner() { return dialogs_; }

private:
    std::optional<std::filesystem::path> start(const std::optional<std::filesystem::path>& given) const;
    template <class Request, class Ask>
    auto ask_from_start(const Request& request, bool folder, Ask ask);

    platform::Dialogs& dialogs_;
    StartFolders& folders_;
};

}  // namespace scoreharbour
