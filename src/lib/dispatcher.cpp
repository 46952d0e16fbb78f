#include "lib/dispatcher.h"

#include <exception>
#include <memory>

namespace scoreharbour {

namespace {

Result<Json> parse_json_body(std::string_view command, const Bytes& body) {
    if (body.empty()) return Json::object();
    try {
        return Json::parse(body.begin(), body.end());
    } catch (const Json::exception& error) {
        return fail("Could not read the arguments of command " + std::string(command) + ": " + error.what());
    }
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

std::string command_not_found_message(std::string_view name) { return "Command " + std::string(name) + " not found"; }

CommandOutcome run_command(const CommandSpec& spec, HostContext& context, const CommandRequest& request) {
    try {
        auto args = decode_request(spec, request);
        if (!args) return args.failure();
        return spec.handler(context, *args);
    } catch (const std::exception& error) {
        return fail("The command " + std::string(spec.name) + " failed: " + error.what());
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
