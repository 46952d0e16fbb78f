#pragma once

// The picture on the system clipboard, for a paste of a screenshot: the web
// view hands such a paste to the page without the picture.

#include "lib/command_table.h"

namespace scoreharbour {

// read_clipboard_image: the picture as PNG bytes, or null when there is none.
void add_clipboard_commands(CommandTable& table);

}  // namespace scoreharbour
