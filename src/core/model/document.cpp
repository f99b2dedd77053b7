/*
 * Builds the starting document and looks views up by a linear scan over their ids.
 */
#include "core/model/document.hpp"

namespace morvandel {

Document Document::new_default() {
    Document doc;
    doc.model = Model::make("Nieuwe repository");
    doc.diagrams.push_back(Diagram::make("Standaardview"));
    return doc;
}

std::optional<std::size_t> Document::view_position(const Id& view) const {
    // Inserting or removing an earlier view makes a returned position stale.
    for (std::size_t i = 0; i < diagrams.size(); ++i)
        if (diagrams[i].id == view) return i;
    return std::nullopt;
}

}  // namespace morvandel
