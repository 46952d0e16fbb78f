#include "dialogs/clipboard_image.h"

namespace scoreharbour {

void add_clipboard_commands(CommandTable& table) {
    // Sync: the toolkit's clipboard is read on the main thread.
    table.push_back({"read_clipboard_image", declare::Sync, declare::JsonBody, {},
                     [](HostContext& context, const Arguments&) -> CommandOutcome {
                         auto png = context.clipboard.image_png();
                         if (png.empty()) return answer_null();
                         return CommandAnswer{RawAnswer{Bytes(png.begin(), png.end())}};
                     }});
}

}  // namespace scoreharbour
