/*
 * Finds the elements that stand in no view, counts their relationships and deletes those marked
 * for removal. Collected candidates start unmarked, and deletion acts only on entries whose mark
 * has since been set. Collecting and deleting each build the set of shown elements afresh, so
 * deletion goes by the document as it is at that moment, not by the list.
 */
#include "core/edit/cleanup.hpp"

#include <unordered_set>

namespace morvandel {
namespace {

std::unordered_set<Id, IdHash> shown_elements(const Document& document) {
    std::size_t nodes = 0;
    for (const Diagram& view : document.diagrams) nodes += view.nodes.size();
    std::unordered_set<Id, IdHash> shown;
    // The node total is an upper bound: an element with nodes in three views is counted three
    // times but stored once.
    shown.reserve(nodes);
    for (const Diagram& view : document.diagrams)
        for (const Node& node : view.nodes) shown.insert(node.element);
    return shown;
}

}  // namespace

std::vector<CleanupCandidate> collect_cleanup_candidates(const Document& document) {
    const auto shown = shown_elements(document);
    std::vector<CleanupCandidate> out;
    for (const Element& e : document.model.elements)
        if (shown.find(e.id) == shown.end()) out.push_back(CleanupCandidate{e.id, false});
    return out;
}

std::unordered_map<Id, std::size_t, IdHash> count_relationships_of(const Model& model,
                                                                   const std::vector<CleanupCandidate>& candidates) {
    std::unordered_map<Id, std::size_t, IdHash> counts;
    // Seeding zeros gives a listed element without relationships an entry too, and lets the loop
    // below pass over ends that are not listed.
    for (const CleanupCandidate& c : candidates) counts.try_emplace(c.element, 0);
    for (const Relationship& r : model.relationships) {
        if (auto it = counts.find(r.source); it != counts.end()) ++it->second;
        if (r.target != r.source)
            if (auto it = counts.find(r.target); it != counts.end()) ++it->second;
    }
    return counts;
}

std::string relationship_count_label(std::size_t count) {
    if (count == 0) return {};
    if (count == 1) return "1 relatie";
    return std::to_string(count) + " relaties";
}

std::size_t delete_marked_candidates(Document& document, const std::vector<CleanupCandidate>& candidates) {
    const auto shown = shown_elements(document);
    std::vector<Id> ids;
    std::unordered_set<Id, IdHash> taken;
    for (const CleanupCandidate& c : candidates) {
        if (!c.remove || shown.find(c.element) != shown.end()) continue;
        // An id listed twice is taken once; otherwise the returned count, the size of `ids`, would
        // be too high.
        if (!document.model.element(c.element) || !taken.insert(c.element).second) continue;
        ids.push_back(c.element);
    }
    if (!ids.empty()) document.delete_elements(ids);
    return ids.size();
}

std::string cleanup_status(std::size_t deleted) {
    if (deleted == 0) return "Niets verwijderd.";
    if (deleted == 1) return "1 element verwijderd.";
    return std::to_string(deleted) + " elementen verwijderd.";
}

}  // namespace morvandel
