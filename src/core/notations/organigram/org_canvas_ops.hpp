#pragma once
// What the canvas does in an organigram view: placing a department or function, showing the
// lines of an element put into the view, hanging a node under the one it is dropped on, and
// the line tool.

#include <optional>
#include <string>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/canvas/placing.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// A new department ("Afdeling", 160 × 60) or function ("Functie", 140 × 40) at `point`. Placed
// on a node, it is hung under that node as its last child and the chart is arranged; a refusal
// goes into the status and leaves the node where it was placed. Selected and opened for
// renaming.
void place_organigram_element(CanvasState& state, Model& model, Diagram& view, bool function,
                              const std::vector<Id>& kept, Point point);

// For an element just put into the view: shows the organigram lines of the model between it
// and the elements shown (in model order), each only while its child has no org parent here.
// True when any line was added.
bool add_org_lines_for_element(const Model& model, Diagram& view, const Id& element);

// The nesting rule of an organigram view: with a parent, hangs the child under it and arranges
// the chart; without one, nothing changes. Answers the refusal.
std::optional<std::string> nest_org_node(Model& model, Diagram& view, const Id& child,
                                         const std::optional<Id>& parent, const std::vector<Id>& kept);

// The line tool released: hangs `source` under `target`, arranges the chart and selects the
// line it now hangs by; a refusal goes into the status.
void connect_org_line(CanvasState& state, Model& model, Diagram& view, const Id& source, const Id& target,
                      const std::vector<Id>& kept);

// The shape an element of the kind gets in an organigram (a department or a function); none
// for other kinds.
std::optional<NotationShape> organigram_shape_for(ElementType kind);

}  // namespace morvandel
