#pragma once

// Links inside a project are read through but never written through: a
// project folder someone hands over may hold a link in place of one of its
// own folders, and a write, move or deletion would then land on whatever the
// link points at. Every file routine that changes something asks here first.

#include <filesystem>
#include <optional>
#include <string_view>

#include "lib/result.h"

namespace scoreharbour {

// The file whose presence makes a folder a project.
inline constexpr std::string_view project_marker_name = "scoreharbour-project.json";

// The first entry on the way from the project folder down to `folder` (that
// folder itself included) that is a symbolic link; nothing when `folder` lies
// in no project, or no folder below the project is a link. The project is the
// outermost folder on the way that holds the marker, so a project reached
// through a link of its own is still written in.
std::optional<std::filesystem::path> link_inside_project(const std::filesystem::path& folder);

// Refuses a change in `folder` when `link_inside_project` finds a link there,
// naming the link; the failure's error is `too_many_symbolic_link_levels`,
// as the system's own refusal to follow a link.
Status refuse_link_inside_project(const std::filesystem::path& folder);

}  // namespace scoreharbour
