/*
 * Lets host code run in a test without a real window system: work posted to the main thread waits
 * in a queue until the test calls drain(), while window calls, page events and dialog requests are
 * recorded. A test first sets the answers it wants, such as the dialog queues or the Documents
 * folder, then runs the code under test, then reads the records. FakeHost owns one of each fake
 * and hands them to a HostContext, the form in which host code receives them.
 */
#pragma once

// A scripted stand-in for the window system: the main thread is a queue the
// test drains, the window is a few flags, events are recorded.

#include <deque>
#include <filesystem>
#include <optional>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/host_context.h"

namespace scoreharbour::testing {

// Posting takes the lock, so other threads may post; the work itself runs on whichever thread
// calls drain().
class FakeMainThread : public platform::MainThread {
public:
    void post(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    bool is_main_thread() const override { return std::this_thread::get_id() == owner_; }

    // Runs everything posted so far; returns how many ran.
    std::size_t drain() {
        std::size_t count = 0;
        for (;;) {
            // The lock covers the pop and is released before the work runs: the mutex is not
            // recursive, so work that posts more would otherwise deadlock. Such follow-up work
            // joins the queue and runs in this same drain, so one task that posts one more gives a
            // count of 2.
            std::function<void()> work;
            {
                std::lock_guard lock(mutex_);
                if (queue_.empty()) return count;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
            ++count;
        }
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    // The thread that builds the fake counts as the main thread, even if another one calls
    // drain().
    std::thread::id owner_ = std::this_thread::get_id();
};

// Most setters and actions add their name to calls in order, but set_print_layout() and
// set_page_handles_close() just keep the last value. destroy_soon() leaves present as it is, so a
// test that needs a vanished window clears that flag itself.
class FakeWindow : public platform::MainWindow {
public:
    bool present = true;
    bool visible = false;
    // When false, is_visible() answers nullopt, which differs from answering that the window is
    // hidden.
    bool answers_visibility = true;
    double zoom = 1.0;
    std::vector<std::string> calls;

    void set_zoom(double factor) override {
        calls.push_back("set_zoom");
        zoom = factor;
    }
    void toggle_fullscreen() override { calls.push_back("toggle_fullscreen"); }
    void set_print_layout(const platform::PrintLayout& layout) override { print_layout = layout; }
    void request_close() override { calls.push_back("request_close"); }

    bool exists() const override { return present; }
    std::optional<bool> is_visible() const override {
        if (!answers_visibility) return std::nullopt;
        return visible;
    }
    void show() override {
        calls.push_back("show");
        visible = true;
    }
    void focus() override { calls.push_back("focus"); }
    void unminimize() override { calls.push_back("unminimize"); }
    std::string title() const override { return window_title; }
    void set_title(const std::string& title) override {
        calls.push_back("set_title");
        window_title = title;
    }
    void destroy_soon() override { calls.push_back("destroy_soon"); }
    void set_page_handles_close(bool handles) override { page_handles_close = handles; }
    void note_session_cleared() override { calls.push_back("note_session_cleared"); }

    std::string window_title;
    bool page_handles_close = false;
    // Stays empty until a layout is set, so a test can tell "not called" from a default layout.
    std::optional<platform::PrintLayout> print_layout;
};

class FakeEvents : public platform::PageEvents {
public:
    std::vector<std::pair<std::string, nlohmann::json>> sent;
    void emit(std::string_view event, const nlohmann::json& payload) override {
        // The name arrives as a view that may not outlive the call, so an owned string is stored.
        sent.emplace_back(std::string(event), payload);
    }
};

// Dialogs answered from a script: each request is recorded, and each answer
// is taken from the front of its queue (cancel when the queue is empty).
class FakeDialogs : public platform::Dialogs {
public:
    std::vector<platform::MessageRequest> messages;
    std::vector<platform::ConfirmRequest> confirms;
    std::vector<platform::ChoiceRequest> choices;
    std::vector<platform::OpenFilesRequest> opens;
    std::vector<platform::SaveFileRequest> saves;
    std::vector<platform::FolderRequest> folders;
    std::vector<platform::MessageRequest> notices;  // shown without waiting

    // Each request uses up one entry of its own queue, so a test that opens three file dialogs
    // queues three answers in the order they will be asked.
    std::deque<bool> confirm_answers;
    std::deque<std::optional<std::size_t>> choice_answers;
    std::deque<std::vector<platform::PickedEntry>> open_answers;
    std::deque<std::optional<platform::PickedEntry>> save_answers;
    std::deque<std::optional<platform::PickedEntry>> folder_answers;

    void message(const platform::MessageRequest& request) override {
        std::lock_guard lock(mutex_);
        messages.push_back(request);
    }
    bool confirm(const platform::ConfirmRequest& request) override {
        std::lock_guard lock(mutex_);
        confirms.push_back(request);
        // With no answer left the question counts as declined.
        return take(confirm_answers, false);
    }
    void message_without_waiting(const platform::MessageRequest& request) override {
        std::lock_guard lock(mutex_);
        notices.push_back(request);
    }
    std::optional<std::size_t> choose(const platform::ChoiceRequest& request) override {
        std::lock_guard lock(mutex_);
        choices.push_back(request);
        return take(choice_answers, std::optional<std::size_t>{});
    }
    std::vector<platform::PickedEntry> open_files(const platform::OpenFilesRequest& request) override {
        std::lock_guard lock(mutex_);
        opens.push_back(request);
        return take(open_answers, std::vector<platform::PickedEntry>{});
    }
    std::optional<platform::PickedEntry> save_file(const platform::SaveFileRequest& request) override {
        std::lock_guard lock(mutex_);
        saves.push_back(request);
        return take(save_answers, std::optional<platform::PickedEntry>{});
    }
    std::optional<platform::PickedEntry> pick_folder(const platform::FolderRequest& request) override {
        std::lock_guard lock(mutex_);
        folders.push_back(request);
        return take(folder_answers, std::optional<platform::PickedEntry>{});
    }

private:
    // Callers already hold mutex_, so this must not lock it again. The value is moved out before
    // pop_front() destroys the element it came from.
    template <class T>
    static T take(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
    std::mutex mutex_;
};

class FakeOpener : public platform::Opener {
public:
    std::vector<std::string> opened;
    std::optional<std::string> failure;  // the error every open answers, when set
    Status open_uri(const std::string& uri) override {
        // Recorded before the failure check, so a failed attempt shows up in opened too. The
        // failure is not used up: it applies until the test resets it.
        opened.push_back(uri);
        if (failure) return fail(*failure);
        return done();
    }
    // Shares the record and the failure with open_uri(), so a path appears in opened as plain path
    // text, not as a file URI.
    Status open_path(const std::filesystem::path& path) override { return open_uri(path.string()); }
};

class FakeFolders : public platform::UserFolders {
public:
    // Empty by default, which makes documents() fail; a test that needs the folder sets one.
    std::optional<std::filesystem::path> documents_folder;
    std::filesystem::path app_data_folder;
    Result<std::filesystem::path> documents() const override {
        if (!documents_folder) return fail("no Documents folder is set up");
        return *documents_folder;
    }
    std::filesystem::path app_data() const override { return app_data_folder; }
};

class FakeMenu : public platform::WindowMenu {
public:
    // One list per call, so a test sees how often the menu was updated as well as its latest
    // content.
    std::vector<std::vector<std::string>> recent_files;
    void set_recent_files(const std::vector<std::string>& paths) override { recent_files.push_back(paths); }
};

class FakeClipboard : public platform::Clipboard {
public:
    std::vector<std::uint8_t> png;  // what the clipboard holds
    std::vector<std::uint8_t> image_png() override { return png; }
};

// A host context over the fakes, with its own configuration and state.
struct FakeHost {
    // Members are initialised in declaration order, and start_folders and context are built from
    // earlier ones, so both must stay below what they use. The mutexes in main_thread and dialogs
    // also keep a FakeHost from being copied or moved.
    AppConfig config = make_app_config();
    FakeMainThread main_thread;
    FakeWindow window;
    FakeEvents events;
    FakeDialogs dialogs;
    FakeOpener opener;
    FakeFolders folders;
    FakeMenu menu;
    FakeClipboard clipboard;
    LaunchFile launch_file{std::nullopt};
    Zoom zoom;
    StartFolders start_folders{folders};
    HostContext context{config, main_thread, window, events, dialogs, opener, folders, menu, clipboard, launch_file, zoom,
                        start_folders};
};

}  // namespace scoreharbour::testing
