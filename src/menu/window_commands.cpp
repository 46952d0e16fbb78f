#include "menu/window_commands.h"

#include "dialogs/external_link.h"
#include "dialogs/message_commands.h"
#include "menu/menu_events.h"

namespace scoreharbour {

namespace {

CommandOutcome zoom_step_command(HostContext& context, const Arguments& args) {
    step_zoom(context, args.int32("direction"));
    return answer_null();
}

CommandOutcome set_recent_files_command(HostContext& context, const Arguments& args) {
    context.menu.set_recent_files(args.text_list("paths"));
    return answer_null();
}

}  // namespace

void bind_window_commands(CommandTable& table) {
    bind_handlers(table, {
        {"show_message", show_message_command},
        {"confirm_dialog", confirm_dialog_command},
        {"zoom_step", zoom_step_command},
        {"set_recent_files", set_recent_files_command},
        {"open_external", open_external_command},
    });
}

}  // namespace scoreharbour
