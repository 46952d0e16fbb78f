#pragma once

// Web and mail links, opened with the system's default program.

#include <string>
#include <string_view>

#include "lib/command_table.h"

namespace scoreharbour {

// True for links beginning "http://", "https://" or "mailto:" in any letter case.
bool is_web_link(std::string_view url);

// "Not a web link: {}"
std::string not_a_web_link_message(std::string_view url);

// Hands an accepted link unchanged to the opener; refuses any other.
Status open_web_link(platform::Opener& opener, const std::string& url);

// open_external: a web or mail link, to the opener.
void add_external_link_commands(CommandTable& table);

}  // namespace scoreharbour
