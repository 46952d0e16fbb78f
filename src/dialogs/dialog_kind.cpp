/*
 * Compares the kind text exactly, so "Warning" with a capital gets the information icon.
 */
#include "dialogs/dialog_kind.h"

namespace scoreharbour {

platform::MessageKind message_kind_of(std::string_view kind) {
    if (kind == "warning") return platform::MessageKind::Warning;
    if (kind == "error") return platform::MessageKind::Error;
    return platform::MessageKind::Info;
}

}  // namespace scoreharbour
