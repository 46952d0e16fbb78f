#pragma once

#include <string>

namespace scoreharbour::gtk {

// The script injected at document start that gives the page its one bridge
// object. `command_base` is the address commands are posted under.
std::string bridge_script(const std::string& command_base, const std::string& window_label);

}  // namespace scoreharbour::gtk
