/*
 * Turns relationships into a graph of dependants and dependencies and answers what an element
 * affects or needs. Each relationship is mapped to a category, which decides whether it takes part
 * and which way its edges run. Building numbers the ids and sorts the edges once per direction; a
 * breadth-first walk then fills a shared visit list, from which results, paths and inherited
 * criticality are read. The next walk overwrites that list. The functions at the end filter, group
 * and total finished results against the model.
 */
#include "core/analysis/impact.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/text/unicode.hpp"

namespace morvandel {

using analysis_detail::IdSlots;

namespace {

constexpr std::uint32_t kNone = IdSlots::kNone;

// Which way the edges of a category run: the dependant is the relationship's target (the
// source serves, realises, is assigned to or triggers it), its source (it is composed of,
// aggregates or reads the target), or both ways.
enum class Orientation : std::uint8_t { DependentIsTarget, DependentIsSource, Both };

// Serving, realization, assignment, triggering or flow, and influence take the default, as would a
// new category without a case of its own. Written access runs both ways, whereas read access makes
// only the reader dependent.
Orientation orientation(ImpactCategory c) {
    switch (c) {
        case ImpactCategory::Composition:
        case ImpactCategory::Aggregation:
        case ImpactCategory::AccessRead:
            return Orientation::DependentIsSource;
        case ImpactCategory::AccessWrite:
        case ImpactCategory::Association:
            return Orientation::Both;
        default:
            return Orientation::DependentIsTarget;
    }
}

}  // namespace

std::optional<ImpactCategory> impact_category(RelationshipType kind) {
    switch (kind.kind) {
        case RelationshipKind::Serving:
            return ImpactCategory::Serving;
        case RelationshipKind::Realization:
            return ImpactCategory::Realization;
        case RelationshipKind::Assignment:
            return ImpactCategory::Assignment;
        case RelationshipKind::Composition:
            return ImpactCategory::Composition;
        case RelationshipKind::Aggregation:
            return ImpactCategory::Aggregation;
        case RelationshipKind::Access:
            // Every access kind other than Write and ReadWrite counts as reading, so ReadWrite
            // yields edges in both directions.
            return kind.access == AccessKind::Write || kind.access == AccessKind::ReadWrite
                       ? ImpactCategory::AccessWrite
                       : ImpactCategory::AccessRead;
        case RelationshipKind::Triggering:
        case RelationshipKind::Flow:
            return ImpactCategory::TriggeringFlow;
        case RelationshipKind::Influence:
            return ImpactCategory::Influence;
        case RelationshipKind::Association:
            return ImpactCategory::Association;
        case RelationshipKind::Specialization:
            // Without a category a specialization never becomes an edge, whatever the settings
            // say.
            return std::nullopt;
    }
    return std::nullopt;
}

std::string_view label(ImpactCategory category) {
    // Looked up by enum position, so the order must follow ImpactCategory. A new category needs an
    // entry here and a larger flag array in build().
    static constexpr std::array<std::string_view, 10> labels = {
        "Serving",        "Realization",        "Assignment",         "Composition", "Aggregation",
        "Access (lezen)", "Access (schrijven)", "Triggering en Flow", "Influence",   "Association"};
    return labels[index_of(category)];
}

// Aggregation counts as weak here although the default settings switch it on, so the two choices
// have to be maintained separately.
bool is_strong(ImpactCategory category) {
    switch (category) {
        case ImpactCategory::Aggregation:
        case ImpactCategory::TriggeringFlow:
        case ImpactCategory::Influence:
        case ImpactCategory::Association:
            return false;
        default:
            return true;
    }
}

std::string_view name(ImpactDirection direction) { return variant_name(direction); }

std::string_view direction_heading(ImpactDirection direction) {
    return direction == ImpactDirection::Downstream ? "Downstream (geraakt)" : "Upstream (nodig)";
}

std::vector<ImpactCategoryFlag> default_impact_categories() {
    std::vector<ImpactCategoryFlag> out;
    // Relies on the enum order: everything up to and including AccessWrite starts enabled. A
    // category inserted before it would be on by default.
    for (ImpactCategory c : all_values<ImpactCategory>())
        out.push_back({c, index_of(c) <= index_of(ImpactCategory::AccessWrite)});
    return out;
}

bool ImpactSettings::enabled(ImpactCategory category) const {
    // A category missing from the list counts as disabled; if it is listed twice, one enabled
    // entry is enough.
    for (const auto& f : categories)
        if (f.category == category && f.enabled) return true;
    return false;
}

std::string_view criticality_label(std::optional<Criticality> c) {
    // An unset criticality reads "onbekend", which differs from the set value "geen".
    return c ? criticality_word(*c) : std::string_view("onbekend");
}

std::string_view criticality_word(Criticality c) {
    static constexpr std::array<std::string_view, 5> words = {"geen", "beperkt", "gemiddeld", "hoog",
                                                              "extreem"};
    return words[index_of(c)];
}

Rgb criticality_colour(Criticality c) {
    static constexpr std::array<Rgb, 5> colours = {Rgb{0x96, 0x96, 0x96}, Rgb{0x4C, 0xAF, 0x50},
                                                   Rgb{0xF2, 0xC9, 0x1C}, Rgb{0xF5, 0x8A, 0x1F},
                                                   Rgb{0xD9, 0x30, 0x30}};
    return colours[index_of(c)];
}

// --- The dependency graph.

DependencyGraph::DependencyGraph(std::span<const Relationship> relationships, const ImpactSettings& settings)
    : settings_(settings), slots_(relationships.size()) {
    // Without elements every slot stays unlinked: trace() works on the ids alone, while
    // inherited_criticality() finds nothing.
    build({}, relationships);
}

DependencyGraph::DependencyGraph(const Model& model, const ImpactSettings& settings)
    : settings_(settings), slots_(model.elements.size()) {
    build(model.elements, model.relationships);
}

void DependencyGraph::build(std::span<const Element> elements, std::span<const Relationship> relationships) {
    // Only views of the caller's data are kept, so the elements and relationships must stay alive
    // and in place as long as the graph is used.
    elements_ = elements;
    relationships_ = relationships;

    // Every element gets a slot first (the first of equal ids wins), then the ends of the
    // relationships that no element has.
    element_of_slot_.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // A new id gets the next number, which equals the current size; a repeated id returns a
        // lower one. Ids A, B, A give 0, 1, 0, and the third is skipped.
        if (slots_.insert(elements[i].id) == element_of_slot_.size())
            element_of_slot_.push_back(static_cast<std::uint32_t>(i));
    }

    // Settled once here, so the settings list is not searched again for each relationship.
    std::array<bool, 10> on{};
    for (ImpactCategory c : all_values<ImpactCategory>()) on[index_of(c)] = settings_.enabled(c);

    // The edges in relationship order; a two-way category gives the source-dependant edge
    // first, then the target-dependant one.
    struct Flat {
        std::uint32_t dependent, dependency, relationship;
        ImpactCategory category;
    };
    std::vector<Flat> flat;
    flat.reserve(relationships.size() + relationships.size() / 4);
    for (std::size_t i = 0; i < relationships.size(); ++i) {
        const Relationship& r = relationships[i];
        const auto category = impact_category(r.kind);
        // Skipped before its ends get slots: an id that is no element and occurs only in disabled
        // relationships stays unknown to walk().
        if (!category || !on[index_of(*category)]) continue;
        const std::uint32_t s = slots_.insert(r.source);
        const std::uint32_t t = slots_.insert(r.target);
        const auto ri = static_cast<std::uint32_t>(i);
        switch (orientation(*category)) {
            case Orientation::DependentIsTarget:
                flat.push_back({t, s, ri, *category});
                break;
            case Orientation::DependentIsSource:
                flat.push_back({s, t, ri, *category});
                break;
            case Orientation::Both:
                flat.push_back({s, t, ri, *category});
                flat.push_back({t, s, ri, *category});
                break;
        }
    }
    // Has to follow the edge loop, which may have added slots for ends without an element; those
    // are marked kNone.
    element_of_slot_.resize(slots_.size(), kNone);

    // Downstream a node reaches the dependants of the edges whose dependency it is; upstream
    // the dependencies of the edges whose dependant it is. Counting sort keeps edge order.
    const std::size_t n = slots_.size();
    for (std::size_t d = 0; d < 2; ++d) {
        const bool down = d == index_of(ImpactDirection::Downstream);
        auto& offsets = offsets_[d];
        offsets.assign(n + 1, 0);
        // Counts are stored one place ahead so that the running sum turns them into start
        // positions. For three slots and keys 0, 2, 0 the counts 0, 2, 0, 1 become 0, 2, 2, 3:
        // slot 0 owns edges 0 and 1, slot 1 none, slot 2 edge 2.
        for (const Flat& f : flat) ++offsets[(down ? f.dependency : f.dependent) + 1];
        for (std::size_t s = 0; s < n; ++s) offsets[s + 1] += offsets[s];
        // A separate write cursor per slot, because the offsets themselves must keep the starts
        // for walk().
        std::vector<std::uint32_t> fill(offsets.begin(), offsets.end() - 1);
        auto& edges = edges_[d];
        edges.resize(flat.size());
        for (const Flat& f : flat) {
            const std::uint32_t key = down ? f.dependency : f.dependent;
            edges[fill[key]++] = Edge{down ? f.dependent : f.dependency, f.relationship, f.category};
        }
    }
    // Zero means never seen; walk() raises its stamp before use, so no walk runs with stamp zero.
    seen_stamp_.assign(n, 0);
    seen_visit_.assign(n, 0);
}

// Returns false for an unknown start or a depth of zero, and true even when nothing is reached.
// Although const, it rewrites the shared visit list and stamps, so one graph can serve only one
// walk at a time.
bool DependencyGraph::walk(const Id& start, ImpactDirection direction) const {
    walk_.clear();
    const std::uint32_t start_slot = slots_.find(start);
    if (start_slot == kNone || settings_.max_depth == 0) return false;
    if (++stamp_ == 0) {  // the stamps wrapped: forget every earlier walk
        std::fill(seen_stamp_.begin(), seen_stamp_.end(), 0);
        stamp_ = 1;
    }
    const auto& offsets = offsets_[index_of(direction)];
    const auto& edges = edges_[index_of(direction)];

    // The queue is the start followed by the visits themselves, in the order they are made.
    auto expand = [&](std::uint32_t slot, std::uint32_t visit, std::uint32_t step) {
        for (std::uint32_t e = offsets[slot]; e < offsets[slot + 1]; ++e) {
            const Edge& edge = edges[e];
            // Edges leading back to the start are neither visits nor counted as paths.
            if (edge.neighbour == start_slot) continue;
            if (seen_stamp_[edge.neighbour] == stamp_) {
                // Counts edges arriving at the node, not whole routes. If S reaches A and B and
                // both reach C, C ends at 2; a node D behind C alone stays at 1.
                ++walk_[seen_visit_[edge.neighbour]].path_count;
                continue;
            }
            seen_stamp_[edge.neighbour] = stamp_;
            seen_visit_[edge.neighbour] = static_cast<std::uint32_t>(walk_.size());
            walk_.push_back(Visit{edge.neighbour, visit, step + 1, edge.relationship, 1, edge.category});
        }
    };
    expand(start_slot, kNone, 0);
    // The size is read again on every pass because expand() appends. Visits are handled in order,
    // so steps never decrease along the list and the first visit of a node is a shortest one.
    for (std::size_t i = 0; i < walk_.size(); ++i) {
        const Visit v = walk_[i];
        // Visits at the maximum depth are kept but not expanded: a depth of 1 yields the direct
        // neighbours only.
        if (v.step >= settings_.max_depth) continue;
        expand(v.slot, static_cast<std::uint32_t>(i), v.step);
    }
    return true;
}

std::vector<Id> DependencyGraph::path_of(std::uint32_t visit, const Id& start) const {
    // A visit at step 2 gives three ids, filled from the back along the parents, with the start in
    // front. The visit number is valid only until the next walk.
    std::vector<Id> path(walk_[visit].step + 1);
    path.front() = start;
    std::size_t at = path.size();
    for (std::uint32_t v = visit; v != kNone && at > 1; v = walk_[v].parent)
        path[--at] = slots_.id(walk_[v].slot);
    return path;
}

std::vector<ImpactResult> DependencyGraph::trace(const Id& start, ImpactDirection direction) const {
    std::vector<ImpactResult> results;
    if (!walk(start, direction)) return results;
    results.reserve(walk_.size());
    for (std::uint32_t i = 0; i < walk_.size(); ++i) {
        const Visit& v = walk_[i];
        ImpactResult r;
        r.path = path_of(i, start);
        r.element = slots_.id(v.slot);
        r.step = v.step;
        // A path holds at least two ids, since visits begin at step 1; for a direct neighbour this
        // is the start itself.
        r.via = r.path[r.path.size() - 2];
        r.relationship = relationships_[v.relationship].id;
        r.path_count = v.path_count;
        r.category = v.category;
        results.push_back(std::move(r));
    }
    return results;
}

// Looks downstream for the highest criticality above the element's own. Yields nothing when the id
// has no element, the walk cannot start or no visited element exceeds it.
std::optional<InheritedCriticality> DependencyGraph::inherited_criticality(const Id& element) const {
    const std::uint32_t slot = slots_.find(element);
    if (slot == kNone || element_of_slot_[slot] == kNone) return std::nullopt;
    const std::optional<Criticality> own = elements_[element_of_slot_[slot]].criticality;
    if (!walk(element, ImpactDirection::Downstream)) return std::nullopt;

    std::uint32_t best = kNone;
    Criticality best_criticality = Criticality::None;
    for (std::uint32_t i = 0; i < walk_.size(); ++i) {
        const std::uint32_t pos = element_of_slot_[walk_[i].slot];
        if (pos == kNone) continue;
        const std::optional<Criticality> c = elements_[pos].criticality;
        // Equal values do not count as inherited. If the element has no criticality of its own,
        // any set value qualifies, even the lowest.
        if (!c || (own && *c <= *own)) continue;
        // A higher value wins at any distance. On a tie the nearest step wins, and within that
        // step the last visit, because steps never decrease along the list.
        if (best == kNone || *c > best_criticality ||
            (*c == best_criticality && walk_[i].step <= walk_[best].step)) {
            best = i;
            best_criticality = *c;
        }
    }
    if (best == kNone) return std::nullopt;
    return InheritedCriticality{best_criticality, path_of(best, element)};
}

// --- Plain entry points.

std::vector<ImpactResult> trace_impact(std::span<const Relationship> relationships, const Id& start,
                                       ImpactDirection direction, const ImpactSettings& settings) {
    // Builds the whole graph for a single question; for several starts, keep one DependencyGraph
    // and call trace() on it.
    return DependencyGraph(relationships, settings).trace(start, direction);
}

std::optional<InheritedCriticality> find_inherited_criticality(const Model& model, const Id& element,
                                                               const ImpactSettings& settings) {
    return DependencyGraph(model, settings).inherited_criticality(element);
}

std::vector<ImpactResult> filter_by_min_criticality(std::span<const ImpactResult> results, const Model& model,
                                                    std::uint8_t minimum) {
    // This value keeps everything; any other minimum drops results whose element is missing from
    // the model or has no criticality.
    if (minimum == kAllCriticalities) return {results.begin(), results.end()};
    std::vector<ImpactResult> kept;
    for (const ImpactResult& r : results) {
        const Element* e = model.element(r.element);
        if (e && e->criticality && index_of(*e->criticality) >= minimum) kept.push_back(r);
    }
    return kept;
}

std::vector<const ImpactResult*> collect_results_at_step(std::span<const ImpactResult> results,
                                                         std::uint32_t step) {
    // The pointers refer into the caller's results, which must outlive them.
    std::vector<const ImpactResult*> out;
    for (const ImpactResult& r : results)
        if (r.step == step) out.push_back(&r);
    return out;
}

std::vector<std::string> collect_path_names(const Model& model, std::span<const Id> path) {
    std::vector<std::string> names;
    // Ids without an element are left out, so the names can be fewer than the path and need not
    // line up with it by position.
    for (const Id& id : path)
        if (const Element* e = model.element(id)) names.push_back(e->name);
    return names;
}

ImpactSummary summarize_impact(const Model& model, std::span<const ImpactResult> results) {
    ImpactSummary s;
    // Includes results whose element is not in the model; the loop below leaves those out of all
    // other totals.
    s.element_count = results.size();
    // Index 0 counts the unset criticality, 1 + c the criticality c.
    std::array<std::size_t, 6> criticalities{};
    std::array<bool, 6> met{};
    std::unordered_map<std::string, std::size_t> owner_at;
    for (const ImpactResult& r : results) {
        const Element* e = model.element(r.element);
        if (!e) continue;
        const std::size_t bucket = e->criticality ? 1 + index_of(*e->criticality) : 0;
        ++criticalities[bucket];
        met[bucket] = true;
        if (e->criticality && (!s.highest || *e->criticality >= *s.highest)) s.highest = e->criticality;
        std::string owner(trim_white_space(e->owner));
        // Maps each owner to a position in owner_counts, so owners that differ only in outer white
        // space share one entry. These positions hold until the sort below.
        auto [it, fresh] = owner_at.try_emplace(owner, s.owner_counts.size());
        if (fresh) s.owner_counts.emplace_back(std::move(owner), 0);
        ++s.owner_counts[it->second].second;
        if (e->cost)
            s.total_cost += *e->cost;
        else
            ++s.without_cost;
    }
    // Runs from the highest criticality down and stops at 1, as bucket 0 holds the unset ones,
    // which are appended last.
    for (std::size_t b = 5; b >= 1; --b)
        if (met[b]) s.criticality_counts.emplace_back(static_cast<Criticality>(b - 1), criticalities[b]);
    if (met[0]) s.criticality_counts.emplace_back(std::nullopt, criticalities[0]);
    std::sort(s.owner_counts.begin(), s.owner_counts.end(), [](const auto& a, const auto& b) {
        // Elements without an owner come last whatever their number; the rest go by count, highest
        // first, then by name. Names are unique here, so the order is fully determined.
        if (a.first.empty() != b.first.empty()) return b.first.empty();
        if (a.second != b.second) return a.second > b.second;
        return a.first < b.first;
    });
    return s;
}

}  // namespace morvandel
