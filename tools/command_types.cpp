#include "tools/command_types.h"

namespace scoreharbour::tools {

namespace {

std::string arguments_type(const CommandSpec& command) {
    if (command.args.empty()) return "Record<string, never>";
    std::string type = "{ ";
    for (const auto& arg : command.args) {
        type += std::string(arg.key) + (arg.kind.optional ? "?: " : ": ") + std::string(arg.kind.page_type) + "; ";
    }
    return type + "}";
}

}  // namespace

std::string command_types_ts(std::span<const CommandSpec> commands) {
    std::string text =
        "// Generated from the host's command declarations by tools/command_types_gen; do not edit.\n"
        "// After changing a declaration: cmake --build out/test --target command_types\n\n"
        "export const COMMAND_NAMES = [\n";
    for (const auto& command : commands) text += "  \"" + std::string(command.name) + "\",\n";
    text += "] as const;\n\nexport type CommandName = (typeof COMMAND_NAMES)[number];\n\n";

    text += "/** The commands whose request body is one file's bytes; their other arguments travel as headers. */\n";
    text += "export type RawBodyCommand =";
    bool first = true;
    for (const auto& command : commands) {
        if (command.body != CommandBody::Raw) continue;
        text += std::string(first ? " " : " | ") + "\"" + std::string(command.name) + "\"";
        first = false;
    }
    if (first) text += " never";
    text += ";\n\nexport type JsonBodyCommand = Exclude<CommandName, RawBodyCommand>;\n\n";

    text += "/** Each JSON-body command's argument object. */\nexport interface CommandArguments {\n";
    for (const auto& command : commands) {
        if (command.body != CommandBody::Json) continue;
        text += "  " + std::string(command.name) + ": " + arguments_type(command) + ";\n";
    }
    return text + "}\n";
}

}  // namespace scoreharbour::tools
