/*
 * Replaces text in element names and carries out the search bar's requests on the model, the
 * search state and the canvas. Replacement runs first, then the hits are filtered again, because a
 * renamed element may no longer match; only then does navigation move the hit index through what
 * is left. The hit index lives in the search state and is brought into range whenever it is used.
 */
#include "core/edit/find_replace.hpp"

#include "core/text/unicode.hpp"

namespace morvandel {
namespace {

// The name with every case-insensitive occurrence of `lower_query` replaced.
std::string replaced_name(std::string_view name, std::string_view lower_query, std::string_view replacement) {
    std::string out;
    std::size_t p = 0;
    while (p < name.size()) {
        std::size_t end = p;
        std::optional<std::size_t> match;
        // Grows a slice of the original name by whole code points and lowers that slice, so
        // offsets stay valid even where lower case has another byte length. With query "order" and
        // replacement "X", "Order order" becomes "X X": the slice from 0 matches at 5, the space
        // is copied, and the slice from 6 matches.
        while (end < name.size()) {
            next_code_point(name, end);
            const std::string lower = to_lower(name.substr(p, end - p));
            if (lower.size() > lower_query.size()) break;
            if (lower == lower_query) {
                match = end;
                break;
            }
        }
        if (match) {
            out += replacement;
            // Scanning resumes behind the match in the source, so inserted text is not searched
            // again and replacing "a" by "aa" ends.
            p = *match;
        } else {
            const std::size_t start = p;
            next_code_point(name, p);
            out += name.substr(start, p - start);
        }
    }
    return out;
}

}  // namespace

std::string search_filter_label(const SearchFilter& filter) {
    if (const Layer* l = std::get_if<Layer>(&filter)) return std::string(display_name(*l));
    if (const ElementType* k = std::get_if<ElementType>(&filter)) return std::string(display_name(*k));
    return "Alle typen";
}

std::size_t replace_in_names(const SearchState& search, Model& model, const std::vector<Id>& ids) {
    if (ids.empty() || !search.replacement) return 0;
    const std::string_view query = trim_white_space(search.query);
    if (query.empty()) return 0;
    const std::string lower_query = to_lower(query);
    std::size_t count = 0;
    for (const Id& id : ids) {
        Element* e = model.element_mut(id);
        if (!e || !element_matches_search(search, *e)) continue;
        std::string name = replaced_name(e->name, lower_query, *search.replacement);
        // A name that comes out the same, for instance because the replacement equals the text it
        // replaces, does not count as changed.
        if (name == e->name) continue;
        e->name = std::move(name);
        ++count;
    }
    return count;
}

std::vector<Id> search_hits(const SearchState& search, const Model& model, const Diagram* view) {
    if (!view || !search_is_active(search)) return {};
    std::vector<Id> hits = view->draw_order();
    keep_ids_matching_search(hits, model, search);
    return hits;
}

std::size_t search_model_count(const SearchState& search, const Model& model) {
    if (!search_is_active(search)) return 0;
    const SearchMatcher matcher(search);
    std::size_t n = 0;
    for (const Element& e : model.elements)
        if (matcher.matches(e)) ++n;
    return n;
}

void apply_search_bar_outcome(std::optional<SearchState>& search, SearchBarOutcome outcome, Document& document,
                              std::optional<std::size_t> view, CanvasState& canvas, std::vector<Id> hits) {
    if (!search) return;
    Model& model = document.model;
    if (outcome.replace_one && !hits.empty()) {
        const Id h = hits[std::min(search->hit, hits.size() - 1)];
        if (replace_in_names(*search, model, {h}) == 0) canvas.status = "De zoektekst staat niet in deze naam";
        const Element* e = model.element(h);
        // If the element still matches, step on to the next hit. If not, the filter below drops it
        // and the same index already points at its successor: with hits A, B, C and index 1,
        // losing B leaves C at 1.
        outcome.navigate = e && element_matches_search(*search, *e) ? 1 : 0;
    }
    if (outcome.replace_all) {
        const std::size_t n = replace_in_names(*search, model, collect_matching_element_ids(model.elements, *search));
        if (n == 0)
            canvas.status = "De zoektekst staat in geen enkele naam";
        else if (n == 1)
            canvas.status = "1 naam gewijzigd";
        else
            canvas.status = std::to_string(n) + " namen gewijzigd";
    }
    keep_ids_matching_search(hits, model, *search);
    if (outcome.navigate && !hits.empty()) {
        const auto n = static_cast<long long>(hits.size());
        const long long at = static_cast<long long>(search->hit % hits.size()) + *outcome.navigate;
        // The remainder keeps the sign in C++, so n is added before the second one: from hit 0 of
        // 3, a step of -1 gives -1, then 2.
        search->hit = static_cast<std::size_t>(((at % n) + n) % n);
        const Id& e = hits[search->hit];
        const Diagram* shown = view && *view < document.diagrams.size() ? &document.diagrams[*view] : nullptr;
        if (const Node* node = shown ? shown->node(e) : nullptr) {
            canvas.select(SelectionKind::element(e));
            canvas.centre_on(node->rect.center());
        }
    }
    // Closing comes last, since the steps above still read and update the search state.
    if (outcome.close) search.reset();
}

}  // namespace morvandel
