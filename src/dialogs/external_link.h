#pragma once

// Web and mail links, opened with the system's default program.

#include <string>
#include <string_view>

#include "lib/arguments.h"
#include "lib/host_context.h"

namespace scoreharbour {

// True for links beginning "http://", "https://" or "mailto:" in any letter case.
bool is_web_link(std::string_view url);

// "Not a web link: {}"
std::string not_a_web_link_message(std::string_view url);

// Hands an accepted link unchanged to the opener; refuses any other.
Status open_web_link(platform::Opener& opener, const std::string& url);

CommandOutcome open_external_command(HostContext& context, const Arguments& args);

}  // namespace scoreharbour
