/*
 * Finds the elements an inline rename could merge into, moves the highlight through them and
 * applies the confirmed text. The suggestion list is filtered, ranked and cut, while confirming
 * searches the model itself, so an exact match that fell off the list still leads to a merge.
 */
#include "core/canvas/rename_ops.hpp"

#include <algorithm>

#include "core/model/name_order.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

std::vector<Suggestion> collect_existing_same_kind(const std::vector<Element>& elements,
                                                   const Element& edited, std::string_view query) {
    std::vector<Suggestion> out;
    for (const Element& e : elements) {
        if (e.kind != edited.kind || e.id == edited.id || trim_white_space(e.name).empty()) continue;
        if (to_lower(e.name).find(query) == std::string::npos) continue;
        out.push_back({e.id, e.name});
    }
    return out;
}

std::vector<Suggestion> merge_suggestions(const Model& model, const Element& edited, std::string_view text) {
    // Trimmed, so spaces around the typed text do not narrow the matches.
    const std::string query = to_lower(trim_white_space(text));
    std::vector<Suggestion> out = collect_existing_same_kind(model.elements, edited, query);
    // Ranking comes before the cut, so the best matches are the ones kept; names that compare
    // equal stay in model order.
    std::stable_sort(out.begin(), out.end(), [&](const Suggestion& a, const Suggestion& b) {
        return name_less_prefix_first(query, a.name, b.name);
    });
    if (out.size() > kMaxSuggestions) out.resize(kMaxSuggestions);
    return out;
}

std::optional<std::size_t> step_highlight(std::optional<std::size_t> h, std::size_t n, bool down, bool up) {
    if (n == 0) return std::nullopt;
    // Down wins when both keys are pressed. With n = 3 it goes from none to 0, 1, 2 and then stays
    // at 2.
    if (down) return h ? std::min(*h + 1, n - 1) : 0;
    if (!h) return std::nullopt;
    // Up from the first suggestion removes the highlight, which returns to the text itself.
    if (up) return *h > 0 ? std::optional<std::size_t>(*h - 1) : std::nullopt;
    // No key pressed: the list may have shrunk while typing, so a highlight at 5 with n = 3
    // becomes 2.
    return std::min(*h, n - 1);
}

void merge_into_existing(CanvasState& state, Document& document, const Id& existing, const Id& edited) {
    const Element* x = document.model.element(existing);
    const std::string name = x ? x->name : std::string();
    if (auto merged = document.merge_elements(existing, edited); !merged) {
        state.status = merged.error();  // never leaves a relationship the rules forbid
        return;
    }
    state.select(SelectionKind::element(existing));
    state.status = "Samengevoegd met het bestaande element \"" + name + "\"";
}

void apply_rename_text(CanvasState& state, Document& document, const InlineRename& rename) {
    const std::string_view t = trim_white_space(rename.text);
    // This comparison is case-sensitive, so changing only the capitals still counts as a rename.
    if (t == trim_white_space(rename.start_text) || t.empty()) return;
    const Element* edited = document.model.element(rename.element);
    if (!edited) return;
    // Other elements are compared without regard to case or outer spaces; when several have the
    // name, the first in model order is taken.
    const std::string wanted = to_lower(t);
    for (const Element& e : document.model.elements) {
        if (e.kind != edited->kind || e.id == edited->id) continue;
        if (to_lower(trim_white_space(e.name)) != wanted) continue;
        return merge_into_existing(state, document, e.id, rename.element);
    }
    document.model.element_mut(rename.element)->name = std::string(t);
}

}  // namespace morvandel
