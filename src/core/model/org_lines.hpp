#pragma once
// The lines of an organisation chart. The organigram draws and arranges them, and every route
// of an organigram view (painting, hit testing, a view's bounds) runs them as a bus from the
// department down.

#include "core/model/id.hpp"
#include "core/model/model.hpp"
#include "core/model/records.hpp"

namespace morvandel {

// A Composition from a department to a department, or an Assignment from a department to a
// function, both ends existing.
bool is_org_line(const Model& model, const Relationship& relationship);
bool is_org_line(const Model& model, const Id& relationship);

}  // namespace morvandel
