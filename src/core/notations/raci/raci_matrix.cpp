/*
 * Works out a RACI matrix from the model's relationships, performer as source and activity as
 * target, and keeps its view in order. A view stores the order of rows and columns only in its
 * nodes' positions: the axes are read from the rectangles, changed as lists and written back as
 * rectangles. Cells can be looked up straight from the model or through an index built in one
 * pass; both follow the same precedence, and letters and remarks are derived from either.
 */
#include "core/notations/raci/raci_matrix.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "core/model/element_lists.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {
namespace {

// A key whose signed order is the total order of 32-bit floats.
std::int32_t total_order_key(float f) {
    const auto bits = std::bit_cast<std::int32_t>(f);
    // For a negative float the shift gives the mask 0x7FFFFFFF, which flips all bits but the sign,
    // so larger magnitudes sort lower; a positive one gets mask 0 and stays. Thus −0 becomes −1,
    // just before +0 at 0. A plain float comparison would give the sort no valid order once a NaN
    // turns up.
    return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

// Equal edges keep the order in which the pairs came in, here the view's node order.
std::vector<Id> sorted_ids(std::vector<std::pair<float, Id>>& keyed) {
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return total_order_key(a.first) < total_order_key(b.first);
    });
    std::vector<Id> ids;
    ids.reserve(keyed.size());
    for (const auto& [key, id] : keyed) ids.push_back(id);
    return ids;
}

// Takes the lookup as a callable so that the model and the index share this code. Performers whose
// cell shows no letter are left out, so the result can be shorter than the list of performers.
template <class Cells>
std::vector<RaciRole> letters_of(const Cells& cell_of, std::span<const Id> performers) {
    std::vector<RaciRole> out;
    for (const Id& p : performers)
        if (auto shown = cell_of(p).shown()) out.push_back(*shown);
    return out;
}

// Letters A, A, C give "meer dan één A" and "geen R"; no letters at all give "geen A" and "geen
// R". Several R's draw no remark.
std::vector<std::string> remarks_of(const std::vector<RaciRole>& letters) {
    const auto a = std::count(letters.begin(), letters.end(), RaciRole::Accountable);
    const auto r = std::count(letters.begin(), letters.end(), RaciRole::Responsible);
    std::vector<std::string> out;
    if (a == 0) out.emplace_back("geen A");
    if (a > 1) out.emplace_back("meer dan één A");
    if (r == 0) out.emplace_back("geen R");
    return out;
}

std::size_t count_centres_before(std::span<const Rect> rects, float pointer, bool vertical) {
    std::size_t n = 0;
    for (const Rect& r : rects) {
        const float centre = vertical ? (r.min.y + r.max.y) / 2 : (r.min.x + r.max.x) / 2;
        // A pointer exactly on a centre counts as before that rectangle: with rows 0–30 and 30–60,
        // 15 gives 0 and 16 gives 1.
        if (centre < pointer) ++n;
    }
    return n;
}

}  // namespace

bool is_raci_activity_kind(ElementType kind) {
    return kind == ElementType::Process || kind == ElementType::Function;
}

bool is_raci_performer_kind(ElementType kind) {
    return kind == ElementType::BusinessActor || kind == ElementType::Role;
}

std::string_view raci_letter_text(RaciRole role) {
    // The role's index must follow the order of the letters in this literal. The view points into
    // the literal, so it stays valid after the call.
    return std::string_view("RACI").substr(index_of(role), 1);
}

Color raci_role_color(RaciRole role) {
    switch (role) {
        case RaciRole::Responsible:
            return Color::rgb(0x3A9A4A);
        case RaciRole::Accountable:
            return Color::rgb(0xC83C3C);
        case RaciRole::Consulted:
            return Color::rgb(0x3C78C8);
        case RaciRole::Informed:
            break;
    }
    return Color::rgb(0x888888);
}

// Activities are ordered by top edge, performers by left edge. Nodes with a missing element or
// another kind land on neither axis.
RaciAxes raci_view_axes(const Model& model, const Diagram& view) {
    std::vector<std::pair<float, Id>> rows, columns;
    for (const Node& n : view.nodes) {
        const Element* e = model.element(n.element);
        if (!e) continue;
        if (is_raci_activity_kind(e->kind))
            rows.emplace_back(n.rect.min.y, n.element);
        else if (is_raci_performer_kind(e->kind))
            columns.emplace_back(n.rect.min.x, n.element);
    }
    return RaciAxes{sorted_ids(rows), sorted_ids(columns)};
}

// Row i starts at the header height plus i row heights, column i likewise from the header width.
// Reading the axes again then gives the same order. Nodes on neither axis keep their rectangle.
void lay_out_raci_view(Diagram& view, const RaciAxes& axes) {
    for (std::size_t i = 0; i < axes.rows.size(); ++i) {
        if (Node* n = view.node_mut(axes.rows[i])) {
            const float top = kRaciHeaderHeight + kRaciRowHeight * static_cast<float>(i);
            n->rect = Rect{{0, top}, {kRaciHeaderWidth, top + kRaciRowHeight}};
        }
    }
    for (std::size_t i = 0; i < axes.columns.size(); ++i) {
        if (Node* n = view.node_mut(axes.columns[i])) {
            const float left = kRaciHeaderWidth + kRaciColumnWidth * static_cast<float>(i);
            n->rect = Rect{{left, 0}, {left + kRaciColumnWidth, kRaciHeaderHeight}};
        }
    }
}

// Both refusals come before the first change, so a failed call leaves the view as it was. An
// element already shown is moved, not added twice.
Result<void> add_to_raci_view(const Model& model, Diagram& view, const Id& element,
                              std::optional<std::size_t> index) {
    const Element* e = model.element(element);
    if (!e) return fail("Dit element bestaat niet meer");
    if (!is_raci_kind(e->kind))
        return fail("Een " + std::string(display_name(e->kind)) +
                    " hoort niet in een RACI-matrix: alleen Processes en Functions (verticaal) en Business "
                    "Actors en Roles (horizontaal)");
    RaciAxes axes = raci_view_axes(model, view);
    // A reference into `axes`, so the changes to the list below reach the layout.
    std::vector<Id>& list = is_raci_activity_kind(e->kind) ? axes.rows : axes.columns;
    if (auto it = std::find(list.begin(), list.end(), element); it != list.end()) {
        const auto p = static_cast<std::size_t>(it - list.begin());
        list.erase(it);
        // The index counts places with the element still in the list. Moving A to 2 in A B C D
        // leaves B C D after the erase, so the index becomes 1 and the result is B A C D.
        if (index && p < *index) --*index;
    } else {
        // The new node needs no rectangle here; the layout at the end gives it one.
        Node node;
        node.element = element;
        view.nodes.push_back(node);
    }
    // Without an index the element goes last, also when it was already shown; an index past the
    // end is cut back to the end.
    const std::size_t at = std::min(index.value_or(list.size()), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), element);
    lay_out_raci_view(view, axes);
    return {};
}

void remove_from_raci_view(const Model& model, Diagram& view, const Id& element) {
    std::erase_if(view.nodes, [&](const Node& n) { return n.element == element; });
    // Laying out the remaining nodes closes the gap that the removed one left.
    lay_out_raci_view(view, raci_view_axes(model, view));
}

RaciCell raci_cell_state(const Model& model, const Id& performer, const Id& activity) {
    bool assignment = false;
    for (const Relationship& r : model.relationships) {
        if (r.source != performer || r.target != activity) continue;
        // The first letter in relationship order ends the search and beats an assignment found
        // before it; the assignment counts only when no relationship of the pair has a letter.
        if (r.raci) return RaciCell::letter(*r.raci);
        assignment = assignment || r.kind.kind == RelationshipKind::Assignment;
    }
    return assignment ? RaciCell::implicit_responsible() : RaciCell::empty();
}

// The model is read once, here, so a later change to its relationships calls for a new index.
RaciCellIndex::RaciCellIndex(const Model& model) {
    for (const Relationship& r : model.relationships) {
        if (!r.raci && r.kind.kind != RelationshipKind::Assignment) continue;
        RaciCell& cell = cells_[Pair{r.source, r.target}];
        if (cell.tag == RaciCell::Tag::Letter) continue;  // the first letter stays
        // A letter replaces an implicit R found earlier: assignment, then C, then A ends as C.
        cell = r.raci ? RaciCell::letter(*r.raci) : RaciCell::implicit_responsible();
    }
}

RaciCell RaciCellIndex::cell(const Id& performer, const Id& activity) const {
    auto it = cells_.find(Pair{performer, activity});
    return it == cells_.end() ? RaciCell::empty() : it->second;
}

// Walks the relationships again for each performer; for many activities the overload with an index
// is cheaper.
std::vector<RaciRole> raci_letter(const Model& model, const Id& activity, std::span<const Id> performers) {
    return letters_of([&](const Id& p) { return raci_cell_state(model, p, activity); }, performers);
}

std::vector<RaciRole> raci_letter(const RaciCellIndex& cells, const Id& activity,
                                  std::span<const Id> performers) {
    return letters_of([&](const Id& p) { return cells.cell(p, activity); }, performers);
}

std::vector<std::string> raci_row_remarks(const Model& model, const Id& activity,
                                          std::span<const Id> performers) {
    return remarks_of(raci_letter(model, activity, performers));
}

std::vector<std::string> raci_row_remarks(const RaciCellIndex& cells, const Id& activity,
                                          std::span<const Id> performers) {
    return remarks_of(raci_letter(cells, activity, performers));
}

std::string join_raci_remarks(const std::vector<std::string>& remarks) {
    std::string out;
    for (const std::string& r : remarks) {
        if (!out.empty()) out += ", ";
        out += r;
    }
    return out;
}

std::optional<RaciRole> next_raci_letter(const RaciCell& cell) {
    if (cell.tag != RaciCell::Tag::Letter) return RaciRole::Responsible;
    switch (cell.role) {
        case RaciRole::Responsible:
            return RaciRole::Accountable;
        case RaciRole::Accountable:
            return RaciRole::Consulted;
        case RaciRole::Consulted:
            return RaciRole::Informed;
        case RaciRole::Informed:
            break;
    }
    return std::nullopt;
}

// Kinds that are not activities are measured against the columns. The answer runs from 0 to the
// number of rectangles, the last meaning behind them all.
std::optional<std::size_t> raci_drop_index(ElementType kind, Point pointer, const Rect& rows_area,
                                           std::span<const Rect> row_rects, const Rect& columns_area,
                                           std::span<const Rect> column_rects) {
    const bool rows = is_raci_activity_kind(kind);
    const Rect& area = rows ? rows_area : columns_area;
    if (!area.contains(pointer)) return std::nullopt;
    return rows ? count_centres_before(row_rects, pointer.y, true)
                : count_centres_before(column_rects, pointer.x, false);
}

// The filter must be lower-case already, since only the names are lowered here; an empty one lets
// every name through. With `only_filled` and no columns no row is kept, as there is no cell that
// could be filled.
std::vector<Id> filter_raci_rows_by_name(std::span<const Id> rows, std::string_view lower_filter,
                                         bool only_filled, std::span<const Id> columns, const Model& model,
                                         const RaciCellIndex& cells) {
    std::vector<Id> kept;
    for (const Id& row : rows) {
        const Element* e = model.element(row);
        if (!e) continue;
        if (!lower_filter.empty() && to_lower(e->name).find(lower_filter) == std::string::npos) continue;
        if (only_filled && std::none_of(columns.begin(), columns.end(), [&](const Id& c) {
                return cells.cell(c, row).tag != RaciCell::Tag::Empty;
            }))
            continue;
        kept.push_back(row);
    }
    return kept;
}

RaciMatrixAxes raci_matrix_axes(const Model& model, const RaciCellIndex& cells, std::string_view filter,
                                bool hide_actors, bool hide_roles, bool only_filled) {
    constexpr ElementType kColumnKinds[] = {ElementType::BusinessActor, ElementType::Role};
    constexpr ElementType kRowKinds[] = {ElementType::Process, ElementType::Function};
    RaciMatrixAxes axes;
    axes.columns = collect_element_ids_of_kinds(model.elements, kColumnKinds);
    // The columns are narrowed before the rows are filtered, so with `only_filled` a row counts as
    // filled only by performers still among the columns.
    keep_ids_by_kind_flags(axes.columns, model, hide_actors, hide_roles);
    const std::vector<Id> all_rows = collect_element_ids_of_kinds(model.elements, kRowKinds);
    // Trimming first makes a filter of mere spaces count as empty instead of hiding names without
    // a space.
    const std::string lower = to_lower(trim_white_space(filter));
    axes.rows = filter_raci_rows_by_name(all_rows, lower, only_filled, axes.columns, model, cells);
    return axes;
}

}  // namespace morvandel
