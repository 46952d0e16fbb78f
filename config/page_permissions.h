#pragma once

// What the page may call of the platform's own facilities (its window,
// events). The program's commands are not governed by this grant.

#include <string>
#include <string_view>
#include <vector>

namespace scoreharbour {

struct PagePermissions {
    std::string window_label;           // the only window the grant covers
    std::vector<std::string> operations; // "<facility>:<operation>", sorted
};

PagePermissions make_page_permissions(std::string_view window_label);

// True when the page loaded from `origin` in the window `window_label` may
// call `operation`. Only the app's own origin is ever granted anything.
bool is_operation_granted(const PagePermissions& permissions, std::string_view window_label,
                          std::string_view origin, std::string_view app_origin, std::string_view operation);

// The page-facing error for a refused operation.
std::string refused_operation_message(std::string_view operation);

}  // namespace scoreharbour
