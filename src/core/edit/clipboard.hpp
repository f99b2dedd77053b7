#pragma once
// The internal clipboard: a self-contained copy of the selected shapes of a view and of the
// repository items behind them, and pasting it into the same or another view. Only the names
// leave the application, as plain text.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"
#include "core/model/records.hpp"

namespace morvandel {

struct ClipboardContent {
    std::vector<Node> nodes;                  // in the view's draw order
    std::vector<Element> elements;            // of `nodes`, in the same order; missing ones left out
    std::vector<Relationship> relationships;  // of `connections`, then the nestings of `nodes`
    std::vector<Connection> connections;      // in the view's connection order
    std::vector<Note> notes;                  // in selection order
    std::vector<ViewRef> view_refs;           // in selection order
    std::string text;                         // the element names, then the note texts, one a line
    // How often this content was pasted into each view.
    std::vector<std::pair<Id, std::size_t>> paste_counts;
};

// A copy of the selected elements (each with everything nested in it), notes and view
// references of the view; none when nothing can be copied. Indices outside their lists are
// skipped.
std::optional<ClipboardContent> copy_selection(const Model& model, const Diagram& view,
                                               const std::vector<Id>& elements,
                                               const std::vector<std::size_t>& notes,
                                               const std::vector<std::size_t>& view_refs);

// What a paste placed: the shape of a selection plus the count of skipped shapes.
struct PasteResult {
    std::vector<Id> elements;  // in the order of the copied nodes
    std::vector<std::size_t> notes;
    std::vector<std::size_t> view_refs;
    std::size_t skipped = 0;  // copied nodes whose element has no form in the view's notation
};

// The offset of the next paste of `content` into `view` (40 further for each earlier paste
// there, or when the copied items still stand unchanged in the view); counts the paste.
Point paste_offset(ClipboardContent& content, const Model& model, const Diagram& view);

// Pastes the content into the view, moved by (dx, dy). Without `duplicate`, elements that still
// exist and are not yet shown in the view are placed themselves; otherwise copies named
// "{} (kopie)" are made. Relationships come back reused or anew through the rule check, with
// their connections, nestings, notes and view references.
PasteResult paste_clipboard(Model& model, Diagram& view, const ClipboardContent& content, bool duplicate,
                            Routing routing, float dx, float dy);

// The status text after a paste: none, the skip count, or "Niets om hier te plakken".
std::optional<std::string> paste_status(const PasteResult& result);

}  // namespace morvandel
