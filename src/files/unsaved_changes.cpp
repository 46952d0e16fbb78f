/*
 * Asks the user what to do with unsaved changes and turns the chosen button into a word for the
 * page.
 */
#include "files/unsaved_changes.h"

#include "dialogs/dialog_kind.h"

namespace scoreharbour {

namespace {

// The values are positions in the `buttons` list of the request below, so the two must be kept in
// the same order.
enum Button : std::size_t { save_button = 0, discard_button = 1, cancel_button = 2 };

}  // namespace

std::string unsaved_changes_question(std::string_view name, std::string_view action) {
    return "Do you want to save the changes to \"" + std::string(name) + "\" before " + std::string(action) + "?";
}

std::string unsaved_changes_answer(std::optional<std::size_t> button) {
    // An empty optional equals neither value, so a box closed without a button falls through to
    // "cancel", as would an index out of range; changes are dropped only on an explicit choice.
    if (button == save_button) return "save";
    if (button == discard_button) return "discard";
    return "cancel";
}

namespace {

CommandOutcome ask_unsaved_changes_command(HostContext& context, const Arguments& args) {
    platform::ChoiceRequest request;
    request.title = std::string(message_box_title);
    request.message = unsaved_changes_question(args.text("name"), args.text("action"));
    request.kind = platform::MessageKind::Info;
    request.buttons = {"Save", "Don't Save", "Cancel"};
    request.cancel_button = cancel_button;
    return answer(unsaved_changes_answer(context.dialogs.choose(request)));
}

}  // namespace

void add_unsaved_changes_commands(CommandTable& table) {
    table.push_back({"ask_unsaved_changes", declare::Async, declare::JsonBody,
                     {{"name", arg::text}, {"action", arg::text}}, ask_unsaved_changes_command});
}

}  // namespace scoreharbour
