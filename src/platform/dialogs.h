#pragma once

// Native message boxes and file choosers. Every call blocks its caller until
// the user answers, so call them from pool tasks, never from the main thread;
// the implementation creates the dialog on the main thread itself.

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace scoreharbour::platform {

enum class MessageKind { Info, Warning, Error };

struct MessageRequest {
    std::string title;
    std::string message;
    MessageKind kind = MessageKind::Info;
};

// The About box's parts; `message_text` puts them into one message.
struct AboutRequest {
    std::string title;
    std::string name;
    std::string version;
    std::string description;
    std::string data_folder_line;
    std::string licence;

    std::string message_text() const {
        return name + " " + version + "\n\n" + description + "\n\n" + data_folder_line;
    }
};

struct ConfirmRequest {
    std::string title;
    std::string message;
    MessageKind kind = MessageKind::Info;
    // Empty: the standard OK and Cancel buttons.
    std::optional<std::string> ok_label;
    std::optional<std::string> cancel_label;
};

// A box with up to three buttons of the caller's own; the answer is the
// chosen button's index, or none when the box was closed (Escape included).
struct ChoiceRequest {
    std::string title;
    std::string message;
    MessageKind kind = MessageKind::Info;
    std::vector<std::string> buttons;
    std::size_t cancel_button = 0;  // what Escape and the close box mean
};

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot; matched ignoring letter case
};

struct OpenFilesRequest {
    std::string title;
    std::optional<std::filesystem::path> start_folder;
    std::vector<FileFilter> filters;
    bool multiple = false;
};

struct SaveFileRequest {
    std::string title;
    std::optional<std::filesystem::path> start_folder;
    std::string file_name;
    std::vector<FileFilter> filters;
    // The chooser asks before an existing file is chosen to be replaced.
    bool confirm_overwrite = true;
};

struct FolderRequest {
    std::string title;
    std::optional<std::filesystem::path> start_folder;
};

// One picked entry: a local path, or (when the chooser gave something that
// is not a local file) the address it gave, so the caller can refuse it.
struct PickedEntry {
    std::string text;
    bool local = true;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void message(const MessageRequest& request) = 0;
    virtual bool confirm(const ConfirmRequest& request) = 0;
    virtual std::optional<std::size_t> choose(const ChoiceRequest& request) = 0;
    // Empty when cancelled.
    virtual std::vector<PickedEntry> open_files(const OpenFilesRequest& request) = 0;
    virtual std::optional<PickedEntry> save_file(const SaveFileRequest& request) = 0;
    virtual std::optional<PickedEntry> pick_folder(const FolderRequest& request) = 0;

    // Shows a message box and returns at once; safe on the main thread. The
    // box stays until the user dismisses it. Backends that can open a box
    // without blocking do so; this fallback waits on a thread of its own.
    virtual void message_without_waiting(const MessageRequest& request) {
        std::thread([this, request] { message(request); }).detach();
    }

    // Shows the About box and returns at once, as message_without_waiting;
    // backends without an about box of their own show it as a message.
    virtual void about(const AboutRequest& request) {
        message_without_waiting({request.title, request.message_text(), MessageKind::Info});
    }
};

}  // namespace scoreharbour::platform
