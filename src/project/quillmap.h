#pragma once

// Assignment files exported by the lesson-planning tool Quillmap, turned
// into Assignment Details whose text fields are small HTML fragments. The
// interface has a twin of this conversion; both follow the same table of
// cases.

#include <cstddef>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace scoreharbour {

inline constexpr const char* quillmap_assignment_kind = "quillmap/assignment";

// Nothing when the value has no member `assignment`; a member that is not
// an object converts to empty texts and lists.
std::optional<nlohmann::json> quillmap_assignment_to_details(const nlohmann::json& value);

// One element of `courseLearningOutcomes` at its 1-based position.
nlohmann::json convert_learning_outcome(const nlohmann::json& element, std::size_t position);

}  // namespace scoreharbour
