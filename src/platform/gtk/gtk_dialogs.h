#pragma once

#include "platform/dialogs.h"
#include "platform/host.h"

namespace scoreharbour::gtk {

// Native GTK dialogs, created on the main thread for callers on pool threads.
class GtkDialogs final : public platform::Dialogs {
public:
    explicit GtkDialogs(platform::MainThread& main_thread) : main_thread_(main_thread) {}

    void message(const platform::MessageRequest& request) override;
    bool confirm(const platform::ConfirmRequest& request) override;
    std::optional<std::size_t> choose(const platform::ChoiceRequest& request) override;
    std::vector<platform::PickedEntry> open_files(const platform::OpenFilesRequest& request) override;
    std::optional<platform::PickedEntry> save_file(const platform::SaveFileRequest& request) override;
    std::optional<platform::PickedEntry> pick_folder(const platform::FolderRequest& request) override;

private:
    platform::MainThread& main_thread_;
};

}  // namespace scoreharbour::gtk
