/*
 * Answers with the path taken from the launch file, or null without one.
 */
#include "lib/host_commands.h"

namespace scoreharbour {

CommandOutcome take_launch_file_command(HostContext& context, const Arguments&) {
    auto path = context.launch_file.take();
    if (!path) return answer_null();
    return answer(*path);
}

}  // namespace scoreharbour
