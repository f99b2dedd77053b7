#pragma once
// Default names of new views.

#include <span>
#include <string>
#include <string_view>

#include "core/model/diagram.hpp"

namespace morvandel {

// "{base} {n}" with the smallest n >= 1 that no view bears exactly.
std::string unique_view_name(std::span<const Diagram> views, std::string_view base);
// "View {n}" with the smallest n >= 1 that no view bears exactly.
std::string free_view_name(std::span<const Diagram> views);
// The name a new view of the notation gets.
std::string default_view_name(std::span<const Diagram> views, Notation notation);

}  // namespace morvandel
