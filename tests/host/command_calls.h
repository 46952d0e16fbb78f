#pragma once

// Commands called as the page calls them: straight through the command table
// on this thread, or through a dispatcher with the fake main thread drained
// until the answer comes.

#include <cctype>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "fake_platform.h"
#include "lib/command_table.h"
#include "lib/dispatcher.h"
#include "test_folder.h"
#include "wait_limit.h"

namespace scoreharbour::testing {

// A JSON-body request whose body is `body` as written, valid JSON or not.
inline CommandRequest json_body_request(std::string name, std::string_view body) {
    CommandRequest request;
    request.name = std::move(name);
    request.body.assign(body.begin(), body.end());
    return request;
}

inline CommandRequest json_request(std::string name, const nlohmann::json& args) {
    return json_body_request(std::move(name), args.dump());
}

// A header value as the page sends it: every byte but letters, digits and "-._" percent-encoded.
inline std::string percent_encoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// A raw-body request: one file's bytes, the other arguments in headers.
inline CommandRequest raw_request(std::string name, std::string_view bytes, Headers headers = {}) {
    CommandRequest request = json_body_request(std::move(name), bytes);
    request.raw = true;
    request.headers = std::move(headers);
    return request;
}

// Runs a request with the handler of the command table, on this thread.
inline CommandOutcome run_request(FakeHost& host, const CommandRequest& request) {
    const CommandSpec* spec = find_command(command_table(), request.name);
    if (!spec) return fail("no command " + request.name);
    return run_command(*spec, host.context, request);
}

inline CommandOutcome run(FakeHost& host, std::string_view name,
                          const nlohmann::json& args = nlohmann::json::object()) {
    return run_request(host, json_request(std::string(name), args));
}

inline CommandOutcome run_raw(FakeHost& host, std::string_view name, std::string_view bytes, Headers headers = {}) {
    return run_request(host, raw_request(std::string(name), bytes, std::move(headers)));
}

// Sends a request through a dispatcher over `table` and waits, draining the
// main thread, for its answer (`kWaitLimit` at most).
inline CommandOutcome dispatch_and_wait(FakeHost& host, TaskPool& pool, std::span<const CommandSpec> table,
                                        CommandRequest request) {
    Dispatcher dispatcher(host.context, pool, table);
    std::optional<CommandOutcome> outcome;
    dispatcher.dispatch_command(std::move(request), [&](CommandOutcome answer) { outcome = std::move(answer); });
    auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (!outcome && std::chrono::steady_clock::now() < deadline) {
        host.main_thread.drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!outcome) return fail("no answer");
    return std::move(*outcome);
}

// The JSON answer of a command that is expected to succeed; a failure or a
// raw answer shows as {"failed": ...} so that comparisons name it.
inline nlohmann::json json_answer(const CommandOutcome& outcome) {
    if (!outcome.ok()) return nlohmann::json{{"failed", outcome.error()}};
    if (const auto* value = std::get_if<OrderedJson>(&outcome.value())) return *value;
    return nlohmann::json{{"failed", "raw answer"}};
}

// A command's refusal, or "(succeeded)", for comparing against the sentence expected.
inline std::string error_of(const CommandOutcome& outcome) { return outcome.ok() ? "(succeeded)" : outcome.error(); }

// A host whose Documents folder lies inside the test's own folder, so no
// test reaches the real home folder.
struct DocumentsHost {
    TestFolder folder;
    FakeHost host;
    DocumentsHost() { host.folders.documents_folder = folder / "Documents"; }

    CommandOutcome run(std::string_view name, const nlohmann::json& args = nlohmann::json::object()) {
        return testing::run(host, name, args);
    }
};

}  // namespace scoreharbour::testing
