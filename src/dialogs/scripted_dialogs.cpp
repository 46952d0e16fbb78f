/*
 * Plays the user's part for dialog requests. A request that waits is written to the log as JSON
 * and blocks in wait_for_answer until its log entry has an "answer" key. That answer comes from
 * the queue add_answers fills, or from answer(), which picks one entry by index. The log, both
 * queues and the condition variable share one mutex. The methods then read the JSON leniently: a
 * confirmation, choice or pick of the wrong JSON type counts as a no or a cancel.
 */
#include "dialogs/scripted_dialogs.h"

#ifdef SCOREHARBOUR_TEST_SEAMS

#include <algorithm>

namespace scoreharbour {

namespace {

using Json = nlohmann::json;

std::string kind_name(platform::MessageKind kind) {
    switch (kind) {
    case platform::MessageKind::Warning: return "warning";
    case platform::MessageKind::Error: return "error";
    case platform::MessageKind::Info: break;
    }
    // Reached for Info and for a value outside the enum.
    return "info";
}

Json optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

Json optional_folder(const std::optional<std::filesystem::path>& folder) {
    return folder ? Json(folder->string()) : Json(nullptr);
}

Json filters_of(const std::vector<platform::FileFilter>& filters) {
    Json list = Json::array();
    for (const auto& filter : filters) list.push_back({{"name", filter.name}, {"extensions", filter.extensions}});
    return list;
}

// A plain string is a local path. An object needs a string "uri" and is not local unless it says
// so. Anything else, null included, is no pick.
std::optional<platform::PickedEntry> entry_of(const Json& answer) {
    if (answer.is_string()) return platform::PickedEntry{answer.get<std::string>(), true};
    if (answer.is_object() && answer.contains("uri") && answer["uri"].is_string())
        return platform::PickedEntry{answer["uri"].get<std::string>(), answer.value("local", false)};
    return std::nullopt;
}

// Accepts one pick or a list: "/a.csv" gives one entry, ["/a.csv", null] also gives one because
// unreadable items are skipped, and null gives an empty list.
std::vector<platform::PickedEntry> entries_of(const Json& answer) {
    std::vector<platform::PickedEntry> entries;
    if (!answer.is_array()) {
        if (auto entry = entry_of(answer)) entries.push_back(*entry);
        return entries;
    }
    for (const auto& item : answer)
        if (auto entry = entry_of(item)) entries.push_back(*entry);
    return entries;
}

}  // namespace

void ScriptedDialogs::add_answers(const Json& answers) {
    std::lock_guard lock(mutex_);
    if (answers.is_array()) {
        // An outer array is taken apart, one answer per request. To give one request several
        // files, nest the list: [["/a", "/b"]] answers one request, ["/a", "/b"] answers two.
        for (const auto& answer : answers) answers_.push_back(answer);
    } else {
        answers_.push_back(answers);
    }
    // Requests may already be waiting for these.
    hand_out_answers();
}

bool ScriptedDialogs::answer(std::size_t index, const Json& answer) {
    std::lock_guard lock(mutex_);
    // An index that was answered, never waited or lies past the log's end is not in `waiting_`.
    // Stopping there also keeps log_[index] from growing the array.
    auto waiting = std::find(waiting_.begin(), waiting_.end(), index);
    if (waiting == waiting_.end()) return false;
    // Leaves the queue, so that hand_out_answers cannot give this request a second answer.
    waiting_.erase(waiting);
    log_[index]["answer"] = answer;
    // All waiting threads share this condition variable; waking just one could pick a request that
    // has no answer yet and leave this one asleep.
    answered_.notify_all();
    return true;
}

Json ScriptedDialogs::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

// On return at least one of the two queues is empty; surplus answers stay for later requests.
void ScriptedDialogs::hand_out_answers() {
    // Oldest request first, whichever thread happens to wake first.
    bool any = false;
    while (!waiting_.empty() && !answers_.empty()) {
        log_[waiting_.front()]["answer"] = std::move(answers_.front());
        waiting_.pop_front();
        answers_.pop_front();
        any = true;
    }
    if (any) answered_.notify_all();
}

Json ScriptedDialogs::wait_for_answer(Json request) {
    std::unique_lock lock(mutex_);
    // The index identifies the request: the log only grows, so it stays valid while other threads
    // append.
    std::size_t index = log_.size();
    log_.push_back(std::move(request));
    waiting_.push_back(index);
    // The answer may have been scripted before the request came; then the wait below ends at once.
    hand_out_answers();
    // Waiting releases the mutex, so other threads can add requests and answers. The key's
    // presence is tested, not its value, because null is an answer too.
    answered_.wait(lock, [this, index] { return log_[index].contains("answer"); });
    return log_[index]["answer"];
}

void ScriptedDialogs::message(const platform::MessageRequest& request) {
    wait_for_answer({{"type", "message"}, {"title", request.title}, {"message", request.message},
                     {"kind", kind_name(request.kind)}});
}

void ScriptedDialogs::message_without_waiting(const platform::MessageRequest& request) {
    // Stays out of `waiting_`, so it uses up no scripted answer.
    std::lock_guard lock(mutex_);
    log_.push_back({{"type", "message"}, {"waits", false}, {"title", request.title}, {"message", request.message},
                    {"kind", kind_name(request.kind)}});
}

bool ScriptedDialogs::confirm(const platform::ConfirmRequest& request) {
    Json answer = wait_for_answer({{"type", "confirm"}, {"title", request.title}, {"message", request.message},
                                   {"kind", kind_name(request.kind)}, {"okLabel", optional_text(request.ok_label)},
                                   {"cancelLabel", optional_text(request.cancel_label)}});
    // Only a JSON true confirms; null, 1 and "true" are a no.
    return answer.is_boolean() && answer.get<bool>();
}

std::optional<std::size_t> ScriptedDialogs::choose(const platform::ChoiceRequest& request) {
    Json answer = wait_for_answer({{"type", "choose"}, {"title", request.title}, {"message", request.message},
                                   {"kind", kind_name(request.kind)}, {"buttons", request.buttons},
                                   {"cancelButton", request.cancel_button}});
    // With three buttons, 2 picks the last one, while 3, -1 and 1.0 all give no choice.
    if (!answer.is_number_integer() || answer.get<long long>() < 0) return std::nullopt;
    auto index = answer.get<std::size_t>();
    if (index >= request.buttons.size()) return std::nullopt;
    return index;
}

std::vector<platform::PickedEntry> ScriptedDialogs::open_files(const platform::OpenFilesRequest& request) {
    return entries_of(wait_for_answer({{"type", "open"}, {"title", request.title},
                                       {"startFolder", optional_folder(request.start_folder)},
                                       {"filters", filters_of(request.filters)}, {"multiple", request.multiple}}));
}

std::optional<platform::PickedEntry> ScriptedDialogs::save_file(const platform::SaveFileRequest& request) {
    return entry_of(wait_for_answer({{"type", "save"}, {"title", request.title},
                                     {"startFolder", optional_folder(request.start_folder)},
                                     {"fileName", request.file_name}, {"filters", filters_of(request.filters)}}));
}

std::optional<platform::PickedEntry> ScriptedDialogs::pick_folder(const platform::FolderRequest& request) {
    return entry_of(wait_for_answer(
        {{"type", "folder"}, {"title", request.title}, {"startFolder", optional_folder(request.start_folder)}}));
}

}  // namespace scoreharbour

#endif
