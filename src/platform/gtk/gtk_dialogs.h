#pragma once

#include <functional>

#include <gtk/gtk.h>

#include "platform/dialogs.h"
#include "platform/host.h"

namespace scoreharbour::gtk {

// Native GTK dialogs for callers on pool threads. Each box is created on the
// main thread and answers through its "response" signal, so several boxes
// may be open at once, each with its own answer, and the page keeps running.
// Boxes and choosers are transient for the main window and modal to it.
class GtkDialogs final : public platform::Dialogs {
public:
    // `parent` gives the main window, or null once it is gone.
    GtkDialogs(platform::MainThread& main_thread, std::function<GtkWindow*()> parent)
        : main_thread_(main_thread), parent_(std::move(parent)) {}

    void message(const platform::MessageRequest& request) override;
    bool confirm(const platform::ConfirmRequest& request) override;
    std::optional<std::size_t> choose(const platform::ChoiceRequest& request) override;
    std::vector<platform::PickedEntry> open_files(const platform::OpenFilesRequest& request) override;
    std::optional<platform::PickedEntry> save_file(const platform::SaveFileRequest& request) override;
    std::optional<platform::PickedEntry> pick_folder(const platform::FolderRequest& request) override;
    void message_without_waiting(const platform::MessageRequest& request) override;
    void about(const platform::AboutRequest& request) override;

private:
    // Opens a dialog on the main thread and waits here for its one answer.
    // Runs `open` on the main thread: now when called there, else posted.
    void on_main_thread(std::function<void()> open);

    template <class T>
    T ask(T cancelled, std::function<void(GtkWindow* parent, std::function<void(T)> answer)> open);

    platform::MainThread& main_thread_;
    std::function<GtkWindow*()> parent_;
};

}  // namespace scoreharbour::gtk
