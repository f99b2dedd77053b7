#pragma once
// Nesting a dropped or placed node in the node it lies in: the node's parent names the
// enclosing element and, where the notation expresses containment by a relationship, its
// nesting names that relationship, which the repository holds and the view shows. This is the
// ArchiMate rule, which RACI views share; each other notation has its own in its folder, and
// by_notation/nesting.hpp chooses.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// The ArchiMate rule: reuses the first relationship from parent to child of a nesting kind,
// or adds one of the first kind the table allows, shown with `routing`. Un-nesting leaves the
// former relationship and its connection in place.
std::optional<std::string> nest_node_archimate(Model& model, Diagram& view, const Id& child,
                                               const std::optional<Id>& parent, Routing routing);

// Takes the node out of its parent, as the notations that keep a nesting's relationship only
// while it nests do: its nesting's line leaves the view and its relationship the repository
// (`Model::release_nesting_relationship`, `kept` as there), but only when that relationship
// joins the node's element and its parent's; any other stays with its line. The node keeps no
// parent and no nesting.
void take_out_of_parent(Model& model, Diagram& view, const Id& child, const std::vector<Id>& kept);

// For many ArchiMate nestings in a row (a drop of thousands of nodes): the first nesting
// relationship from each parent to each child in model order, taken once and kept up to date
// with the relationships those nestings add. Valid while nothing else changes the
// relationships.
class NestingIndex {
public:
    explicit NestingIndex(const Model& model);
    std::optional<Id> find(const Id& parent, const Id& child) const;
    void added(const Id& parent, const Id& child, const Id& relationship);

private:
    struct PairHash {
        std::size_t operator()(const std::pair<Id, Id>& p) const noexcept {
            return IdHash{}(p.first) * 31u ^ IdHash {}(p.second);
        }
    };
    std::unordered_map<std::pair<Id, Id>, Id, PairHash> first_;
};

// `nest_node_archimate` with the relationships looked up in `index`; the same result.
std::optional<std::string> nest_node_archimate(Model& model, Diagram& view, const Id& child,
                                               const std::optional<Id>& parent, Routing routing,
                                               NestingIndex& index);

}  // namespace morvandel
