#pragma once

// The one table of the page's commands: name, mode, body kind, arguments,
// handler. Each subsystem declares its commands beside their handlers
// (add_..._commands); the table only joins the lists.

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

// Short names for the declarations.
namespace declare {
inline constexpr auto Sync = CommandMode::Sync;
inline constexpr auto Async = CommandMode::Async;
inline constexpr auto JsonBody = CommandBody::Json;
inline constexpr auto RawBody = CommandBody::Raw;
}  // namespace declare

// The page's commands, in a fixed order; the page's command types are
// generated from this list.
const std::vector<CommandSpec>& page_commands();

// The page's commands and, in test builds, the end-to-end tests' own seams.
const std::vector<CommandSpec>& command_table();

const CommandSpec* find_command(std::span<const CommandSpec> table, std::string_view name);

// The answer of a command whose handler this build does not have.
CommandOutcome not_available(std::string_view command);

}  // namespace scoreharbour
