#pragma once

// Test builds only: a dialog backend that records each request and answers
// it from a script the end-to-end test supplies. Requests take the scripted
// answers in the order they were made, each waiting on its own thread until
// its answer is there, just as a real box waits for the user.

#ifdef SCOREHARBOUR_TEST_SEAMS

#include <condition_variable>
#include <deque>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/dialogs.h"

namespace scoreharbour {

class ScriptedDialogs final : public platform::Dialogs {
public:
    // Answers for the requests to come, in order: null or anything for a
    // message; true/false for a confirmation; a button index or null for a
    // choice; a path, {"uri": ..., "local": false}, a list of those, or null
    // for the choosers.
    void add_answers(const nlohmann::json& answers);

    // Answers the request at `index` of the log, when it is still waiting;
    // false otherwise. Lets a test answer its own boxes while the page's
    // other requests wait.
    bool answer(std::size_t index, const nlohmann::json& answer);

    // Every request so far, oldest first, each with its answer once given.
    nlohmann::json log() const;

    void message(const platform::MessageRequest& request) override;
    bool confirm(const platform::ConfirmRequest& request) override;
    std::optional<std::size_t> choose(const platform::ChoiceRequest& request) override;
    std::vector<platform::PickedEntry> open_files(const platform::OpenFilesRequest& request) override;
    std::optional<platform::PickedEntry> save_file(const platform::SaveFileRequest& request) override;
    std::optional<platform::PickedEntry> pick_folder(const platform::FolderRequest& request) override;
    void message_without_waiting(const platform::MessageRequest& request) override;

private:
    nlohmann::json wait_for_answer(nlohmann::json request);
    void hand_out_answers();  // with the lock held

    mutable std::mutex mutex_;
    std::condition_variable answered_;
    std::deque<nlohmann::json> answers_;
    std::deque<std::size_t> waiting_;  // indices into log_, oldest first
    nlohmann::json log_ = nlohmann::json::array();
};

}  // namespace scoreharbour

#endif
