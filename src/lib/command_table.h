#pragma once

// The one table of the page's commands: name, mode, arguments, handler.

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "lib/arguments.h"
#include "lib/host_context.h"

namespace scoreharbour {

enum class CommandMode { Sync, Async };
enum class CommandBody { Json, Raw };

using CommandHandler = std::function<CommandOutcome(HostContext&, const Arguments&)>;

struct CommandSpec {
    std::string_view name;
    CommandMode mode;
    CommandBody body;
    std::vector<ArgSpec> args;
    CommandHandler handler;
};

using CommandTable = std::vector<CommandSpec>;

// Gives the named command its handler; each subsystem binds its own.
void bind_handler(CommandTable& table, std::string_view name, CommandHandler handler);

struct HandlerBinding {
    std::string_view name;
    CommandHandler handler;
};

// A subsystem's handlers, bound in one go.
void bind_handlers(CommandTable& table, std::initializer_list<HandlerBinding> bindings);

// The 48 commands, in a fixed order.
const std::vector<CommandSpec>& command_table();

const CommandSpec* find_command(std::span<const CommandSpec> table, std::string_view name);

// The answer of a command whose handler this build does not have.
CommandOutcome not_available(std::string_view command);

}  // namespace scoreharbour
