#include "lib/dispatcher.h"

#include <exception>
#include <memory>

#include "storage/json_text.h"
#include "storage/project_links.h"
#include "storage/unicode_text.h"

namespace scoreharbour {

namespace {

// The shared reader refuses a body nested too deep before building anything,
// so no handler ever copies or writes out a value deep enough to exhaust the
// stack, and its description never quotes the body's bytes.
Result<Json> parse_json_body(std::string_view command, const Bytes& body) {
    if (body.empty()) return Json::object();
    auto parsed = parse_json_text(bytes_text(body));
    if (!parsed) return fail("Could not read the arguments of command " + std::string(command) + ": " + parsed.error());
    return parsed;
}

// Answers go to the page as text; a sentence that somehow holds bytes that
// are not UTF-8 is mended rather than sent.
CommandOutcome as_text(CommandOutcome outcome) {
    if (outcome.ok() || is_valid_utf8(outcome.error())) return outcome;
    return fail(utf8_lossy(outcome.error()));
}

Result<Arguments> decode_request(const CommandSpec& spec, const CommandRequest& request) {
    if (spec.body == CommandBody::Raw && request.raw) return Arguments::from_raw(request.body, request.headers);
    auto parsed = parse_json_body(spec.name, request.body);
    if (!parsed) return parsed.failure();
    if (!parsed->is_object())
        return fail("Could not read the arguments of command " + std::string(spec.name) +
                    ": they must be one JSON object");
    if (auto decoded = decode_arguments(spec.name, spec.args, *parsed); !decoded) return decoded.failure();
    return Arguments::from_json(std::move(parsed).value());
}

}  // namespace

std::string command_not_found_message(std::string_view name) { return "Command " + utf8_lossy(name) + " not found"; }

CommandOutcome run_command(const CommandSpec& spec, HostContext& context, const CommandRequest& request) {
    try {
        auto args = decode_request(spec, request);
        if (!args) return as_text(args.failure());
        // A project the command checks stays the folder it checked until it ends.
        HeldProjects projects;
        return as_text(spec.handler(context, *args));
    } catch (const std::exception& error) {
        return as_text(fail("The command " + std::string(spec.name) + " failed: " + error.what()));
    } catch (...) {
        return fail("The command " + std::string(spec.name) + " failed on an internal error.");
    }
}

void Dispatcher::dispatch_command(CommandRequest request, Responder respond) {
    const CommandSpec* spec = find_command(table_, request.name);
    if (!spec) {
        respond(fail(command_not_found_message(request.name)));
        return;
    }
    if (spec->mode == CommandMode::Sync) {
        respond(run_command(*spec, context_, request));
        return;
    }
    auto shared_request = std::make_shared<CommandRequest>(std::move(request));
    auto shared_respond = std::make_shared<Responder>(std::move(respond));
    pool_.submit([this, spec, shared_request, shared_respond] {
        auto outcome = std::make_shared<CommandOutcome>(run_command(*spec, context_, *shared_request));
        context_.main_thread.post([shared_respond, outcome] { (*shared_respond)(std::move(*outcome)); });
    });
}

}  // namespace scoreharbour
