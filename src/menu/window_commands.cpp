/*
 * Registers the commands through which the page controls zoom, recent files, printing and the
 * cleared-session note. Each handler is a thin Sync step that reads its arguments, forwards them
 * to a HostContext member or step_zoom, and answers. Argument kinds in the table do the checking.
 */
#include "menu/window_commands.h"

#include "menu/menu_events.h"
#include "menu/print_layout.h"

namespace scoreharbour {

namespace {

// Answers null even when step_zoom does nothing for want of a window; the new factor travels in
// the "zoom-changed" event.
CommandOutcome zoom_step_command(HostContext& context, const Arguments& args) {
    step_zoom(context, args.int32("direction"));
    return answer_null();
}

// The page's status bar starts from it: a page loaded again (File > New) finds the window as it was zoomed.
CommandOutcome zoom_factor_command(HostContext& context, const Arguments&) { return answer(context.zoom.factor()); }

CommandOutcome set_recent_files_command(HostContext& context, const Arguments& args) {
    context.menu.set_recent_files(args.text_list("paths"));
    return answer_null();
}

CommandOutcome set_print_layout_command(HostContext& context, const Arguments& args) {
    // Relies on arg::print_layout in the table below having checked "layout" already.
    context.window.set_print_layout(print_layout_of(args.json().at("layout")));
    return answer_null();
}

CommandOutcome session_cleared_command(HostContext& context, const Arguments&) {
    context.window.note_session_cleared();
    return answer_null();
}

}  // namespace

void add_window_commands(CommandTable& table) {
    using namespace declare;
    table.insert(table.end(), {
        {"zoom_step", Sync, JsonBody, {{"direction", arg::int32}}, zoom_step_command},
        {"zoom_factor", Sync, JsonBody, {}, zoom_factor_command},
        {"set_recent_files", Sync, JsonBody, {{"paths", arg::text_list}}, set_recent_files_command},
        {"set_print_layout", Sync, JsonBody, {{"layout", arg::print_layout}}, set_print_layout_command},
        {"session_cleared", Sync, JsonBody, {}, session_cleared_command},
    });
}

}  // namespace scoreharbour
