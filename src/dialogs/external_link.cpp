/*
 * Lets a link through to the system opener only when its scheme is accepted. The open_external
 * command passes its url to open_web_link, which asks is_web_link first and calls the opener only
 * on a match. A refusal and an opener's own failure both come back as the command's failure;
 * success answers null.
 */
#include "dialogs/external_link.h"

#include <array>

namespace scoreharbour {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (ascii_lower(text[i]) != prefix[i]) return false;
    return true;
}

}  // namespace

bool is_web_link(std::string_view url) {
    constexpr std::array<std::string_view, 3> schemes = {"https://", "http://", "mailto:"};
    for (auto scheme : schemes)
        if (starts_with_ignoring_ascii_case(url, scheme)) return true;
    return false;
}

std::string not_a_web_link_message(std::string_view url) { return "Not a web link: " + std::string(url); }

Status open_web_link(platform::Opener& opener, const std::string& url) {
    if (!is_web_link(url)) return fail(not_a_web_link_message(url));
    return opener.open_uri(url);
}

void add_external_link_commands(CommandTable& table) {
    table.push_back({"open_external", declare::Sync, declare::JsonBody, {{"url", arg::text}},
                     [](HostContext& context, const Arguments& args) -> CommandOutcome {
                         auto opened = open_web_link(context.opener, args.text("url"));
                         if (!opened) return opened.failure();
                         return answer_null();
                     }});
}

}  // namespace scoreharbour
