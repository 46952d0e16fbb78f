/*
 * Answers the page's two box commands by filling a platform request and handing it to the
 * context's dialogs. Both use the shared title and turn the kind text into an icon through
 * message_kind_of. The message command drops the outcome and answers null, while the confirmation
 * passes its bool back.
 */
#include "dialogs/message_commands.h"

#include "dialogs/dialog_kind.h"

namespace scoreharbour {

platform::ConfirmRequest confirm_request(std::string message, std::string_view kind,
                                         std::optional<std::string> ok_label,
                                         std::optional<std::string> cancel_label) {
    platform::ConfirmRequest request;
    request.title = std::string(message_box_title);
    request.message = std::move(message);
    request.kind = message_kind_of(kind);
    // Without an OK label both labels stay unset, so a lone cancel label "No" is dropped here.
    if (!ok_label) return request;
    request.ok_label = std::move(ok_label);
    // "Delete" with no cancel label becomes "Delete" and "Cancel": a relabelled request carries
    // both labels.
    request.cancel_label = cancel_label ? std::move(cancel_label) : std::optional<std::string>("Cancel");
    return request;
}

namespace {

CommandOutcome show_message_command(HostContext& context, const Arguments& args) {
    platform::MessageRequest request;
    request.title = std::string(message_box_title);
    request.message = args.text("message");
    request.kind = message_kind_of(args.text("kind"));
    context.dialogs.message(request);
    return answer_null();
}

CommandOutcome confirm_dialog_command(HostContext& context, const Arguments& args) {
    auto request = confirm_request(args.text("message"), args.text("kind"), args.optional_text("okLabel"),
                                   args.optional_text("cancelLabel"));
    return answer(context.dialogs.confirm(request));
}

}  // namespace

void add_message_commands(CommandTable& table) {
    using namespace declare;
    // The argument names declared here must match the ones the handlers read.
    table.insert(table.end(), {
        {"show_message", Async, JsonBody, {{"message", arg::text}, {"kind", arg::text}}, show_message_command},
        {"confirm_dialog", Async, JsonBody,
         {{"message", arg::text}, {"kind", arg::text}, {"okLabel", arg::optional_text}, {"cancelLabel", arg::optional_text}},
         confirm_dialog_command},
    });
}

}  // namespace scoreharbour
