#pragma once
// The organigram of a view: departments (Business Actors) and functions (Roles) hanging under
// departments by organigram lines, read from the view's connections alone. Node nesting plays
// no part in it; nothing here sets a node's parent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"
#include "core/model/org_lines.hpp"

namespace morvandel {


struct OrgParent {
    Id relationship;  // the organigram line
    Id parent;        // the department it comes from
    friend bool operator==(const OrgParent&, const OrgParent&) = default;
};

// The first connection of the view (connection order) that is an organigram line to the
// element; the department need not be shown.
std::optional<OrgParent> find_org_parent(const Model& model, const Diagram& view, const Id& element);

// The elements the view shows under the department, by the left edge of their nodes (equal
// edges keep connection order), each once.
std::vector<Id> org_children(const Model& model, const Diagram& view, const Id& department);

// "Functie", "Afdeling", or the kind's label.
std::string_view org_kind_label(ElementType kind);

// Hangs `child` under `parent` in this view (a function by Assignment, a department by
// Composition), replacing its earlier organigram line; none takes it off. A line taken off
// leaves the view and, unless `kept` lists it, the repository. Answers the refusal, after
// which nothing changed (a refused new line leaves the child off its old parent).
std::optional<std::string> set_org_parent(Model& model, Diagram& view, const Id& child,
                                          const std::optional<Id>& parent, const std::vector<Id>& kept);

// The departments shown in the view that `element` could be offered as parent: (id, name) of
// every existing Business Actor of the nodes, in node order, the element itself left out.
std::vector<std::pair<Id, std::string>> org_parent_candidates(const Model& model,
                                                              const std::vector<Node>& nodes,
                                                              const Id& element);

// A key whose integer order is the IEEE 754 total order of the floats (−0 before +0, NaNs at
// the ends by their sign).
std::int32_t f32_total_order_key(float f);

// Sorts (key, id) pairs by the key in IEEE 754 total order, keeping the order of equal keys.
void stable_sort_by_f32_key(std::vector<std::pair<float, Id>>& items);

}  // namespace morvandel
