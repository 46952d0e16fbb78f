/*
 * Turns a wanted name into a usable file name that listings will show, or into nothing when no
 * such name remains.
 */
#include "project/visible_names.h"

#include "assignments/text_rules.h"
#include "project/project_basics.h"
#include "storage/file_names.h"

namespace scoreharbour {

std::optional<std::string> visible_file_name(std::string_view text) {
    auto usable = usable_file_name(text);
    if (!usable || is_listed_entry_name(*usable)) return usable;
    std::size_t at = 0;
    while (at < usable->size()) {
        std::size_t next = at;
        char32_t c = text::next_character(*usable, next);
        if (c != '.' && c != '~' && !text::is_whitespace(c)) break;
        at = next;
    }
    // "~.plan" passes "plan" on. The rest is checked again because cutting the front can leave
    // nothing, or a name that is no longer usable.
    return usable_file_name(std::string_view(*usable).substr(at));
}

}  // namespace scoreharbour
