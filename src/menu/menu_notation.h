#pragma once

// Turning the menu's own notations into the toolkit's: "&" access keys into
// "_" mnemonics, "CmdOrCtrl+Shift+S" into "<Control><Shift>s".

#include <string>
#include <string_view>

namespace scoreharbour {

// "&File" -> "_File", "R&&D" -> "R&D", "my_file" -> "my__file" (shown as typed).
std::string mnemonic_label(std::string_view label);

// A label shown exactly as given, with no access key of its own.
std::string literal_mnemonic_label(std::string_view text);

// "CmdOrCtrl+Shift+S" -> "<Control><Shift>s", "F11" -> "F11", "CmdOrCtrl+=" ->
// "<Control>equal", "CmdOrCtrl+numadd" -> "<Control>KP_Add"; empty when the
// text names no key we know.
std::string accelerator_notation(std::string_view accelerator);

}  // namespace scoreharbour
