#pragma once
// What the canvas frame takes from the whole document rather than from its view: the
// relationships the other views use and the names of all views. Made again only when the
// document's revision or the view changes; the relationships only when something asks for them
// (placing and removing do, an edit of a name does not).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/document.hpp"
#include "core/model/id.hpp"
#include "core/paint/view_parts.hpp"

namespace morvandel {

struct CanvasDocumentLists {
    std::optional<std::uint64_t> revision;  // of the document they were made from; none: make them again
    std::size_t view_index = 0;
    std::vector<ViewName> view_names;  // (view id, name) of every view

    // The relationships a view other than `view_index` of `document` uses (its connections and
    // its nodes' nestings), the document the lists were made from.
    const std::vector<Id>& kept(const Document& document);
    // Forgets the relationships, to be made again when next asked for.
    void forget_kept() { kept_.reset(); }

private:
    std::optional<std::vector<Id>> kept_;
};

}  // namespace morvandel
