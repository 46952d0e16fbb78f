# The pages are declared once, in config/pages.json: the View menu reads them
# from a header made here at configure time, the interface from a module made
# by ui/scripts/make-page-list.mjs. Editing the file re-runs CMake.
include_guard(GLOBAL)

# scoreharbour_page_list(JSON_FILE HEADER)
function(scoreharbour_page_list json_file header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${json_file}")
  file(READ "${json_file}" json)
  string(JSON count LENGTH "${json}" pages)
  if(count EQUAL 0)
    message(FATAL_ERROR "${json_file} lists no pages.")
  endif()
  math(EXPR last "${count} - 1")
  set(PAGE_ROWS "")
  foreach(index RANGE ${last})
    string(JSON id GET "${json}" pages ${index} id)
    string(JSON title GET "${json}" pages ${index} title)
    string(JSON menu_title ERROR_VARIABLE no_menu_title GET "${json}" pages ${index} menuTitle)
    if(no_menu_title)
      set(menu_title "${title}")
    endif()
    string(JSON key ERROR_VARIABLE no_key GET "${json}" pages ${index} key)
    if(no_key)
      set(key "")
    endif()
    string(JSON group ERROR_VARIABLE no_group GET "${json}" pages ${index} group)
    if(no_group)
      set(group "")
    endif()
    foreach(text IN ITEMS "${id}" "${menu_title}" "${key}" "${group}")
      if(text MATCHES "[\"\\\\]")
        message(FATAL_ERROR "${json_file}: page ${index} holds a quote or a backslash: ${text}")
      endif()
    endforeach()
    string(APPEND PAGE_ROWS "    {\"${id}\", \"${menu_title}\", \"${key}\", \"${group}\"},\n")
  endforeach()
  set(PAGE_COUNT ${count})
  # Written only when it changes, so an unchanged list rebuilds nothing.
  file(CONFIGURE OUTPUT "${header}" CONTENT [=[
#pragma once
// Made by CMake from config/pages.json; edit that file instead.

#include <array>
#include <string_view>

namespace scoreharbour {

struct PageListEntry {
    std::string_view id;
    std::string_view menu_label;
    std::string_view accelerator;  // empty: none
    std::string_view group;        // empty: stands apart from the groups (Home)
};

inline constexpr std::array<PageListEntry, @PAGE_COUNT@> PAGE_LIST = {{
@PAGE_ROWS@}};

}  // namespace scoreharbour
]=] @ONLY)
endfunction()
