#pragma once
// BPMN 2.0 XML of one BPMN view: the processes (one per pool, and a main one for what lies
// outside every pool), the collaboration of the pools with their message flows, and the
// diagram interchange of the shapes and edges. Derived from the view; the model is not
// changed.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/document.hpp"
#include "core/result.hpp"

namespace morvandel {

using BpmnKindMap = std::unordered_map<Id, BpmnKind, IdHash>;

// The BPMN kind of each node's element, in node order: a node's own tag, else a default from
// its element's type (Process a task, Event an intermediate event, Role a lane, Grouping a
// group, Business Actor a pool, Business Object a data object, Data Object and Artifact a
// data store, Junction an exclusive gateway). Untagged nodes of other types and untagged
// nodes of missing elements are left out.
BpmnKindMap collect_bpmn_kinds(const std::vector<Node>& nodes, const Model& model);

// The document of the view at `view_index`; fails for an index past the last view and for a
// view that is not a BPMN view.
Result<std::string> write_bpmn_xml(const Document& document, std::size_t view_index);

}  // namespace morvandel
