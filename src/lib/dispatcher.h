#pragma once

// Turns each command request of the page into one call of its handler and
// exactly one answer.

#include <span>

#include "lib/command_table.h"
#include "lib/task_pool.h"

namespace scoreharbour {

class Dispatcher {
public:
    Dispatcher(HostContext& context, TaskPool& pool, std::span<const CommandSpec> table)
        : context_(context), pool_(pool), table_(table) {}

    // Call on the main thread. `respond` is called once, on the main thread:
    // before returning for sync commands, later for async ones.
    void dispatch_command(CommandRequest request, Responder respond);

private:
    HostContext& context_;
    TaskPool& pool_;
    std::span<const CommandSpec> table_;
};

// "Command {} not found"
std::string command_not_found_message(std::string_view name);

// Decodes and runs one command; no exception leaves it.
CommandOutcome run_command(const CommandSpec& spec, HostContext& context, const CommandRequest& request);

}  // namespace scoreharbour
