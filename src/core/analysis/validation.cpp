/*
 * Checks a document in three passes (relationships, elements, views) and turns the findings into
 * the labels, counts, rows and jump targets a window needs. Element ids are first mapped to small
 * slot numbers, so the passes can keep their marks in flat arrays instead of comparing ids. The
 * relationship pass marks which elements have a relation and a walk over the nodes marks which are
 * shown; both must finish before the element pass reads those marks. Findings collect in one list
 * per severity and are joined at the end. The functions after that keep no state: they work from
 * the findings, filters or document passed in.
 */
#include "core/analysis/validation.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "core/analysis/detail.hpp"
#include "core/model/relationship_rules.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

using analysis_detail::IdSlots;

namespace {

bool is_blank(std::string_view text) { return analysis_detail::trim_fast(text).empty(); }

// Accepts null, because the view checks also label nodes whose element is missing. The blank test
// trims the name, but the name itself is quoted as stored, outer spaces included.
std::string label_of(const Element* e) {
    if (!e) return "?";
    std::string out(display_name(e->kind));
    if (is_blank(e->name)) return out + " (zonder naam)";
    out += " \"";
    out += e->name;
    out += '"';
    return out;
}

// Counts relationships per duplicate key (kind, payload and the slots of both ends) in an
// open-addressing table sized for the run.
class RelationshipKeyCounter {
public:
    // The capacity is a power of two, at least 16 and at least twice `expected`, so that a bit
    // mask can replace the modulo. For 20 relationships it doubles 16, 32, 64 and stops, since 64
    // is not below 40.
    explicit RelationshipKeyCounter(std::size_t expected) {
        std::size_t c = 16;
        while (c < expected * 2) c *= 2;
        table_.assign(c, Entry{});
        mask_ = c - 1;
    }
    // The key's count after adding one (it stops growing at 255).
    std::uint8_t add(std::uint32_t source, std::uint32_t target, std::uint8_t kind, std::uint8_t payload) {
        // Each field gets its own multiplier so that swapping source and target gives another
        // hash. The shift then folds the high bits into the low ones, which are the bits the mask
        // keeps.
        std::uint64_t h = std::uint64_t{source} * 0x9E3779B97F4A7C15ull ^
                          std::uint64_t{target} * 0xC2B2AE3D27D4EB4Full ^
                          (std::uint64_t{kind} << 8 | payload) * 0x165667B19E3779F9ull;
        h ^= h >> 32;
        // Linear probing that wraps at the end of the table. It ends because at most half of the
        // entries are in use, so an empty one is reached if the key is not found first.
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            Entry& e = table_[i];
            // A count of 0 marks a free entry, so a key made up entirely of zeros still differs
            // from an empty place.
            if (e.count == 0) {
                if (used_ * 2 >= table_.size()) {  // never with the size given for the run
                    grow();
                    // Growing changes the mask and moves the entries, so the search has to start
                    // again from the hash.
                    return add(source, target, kind, payload);
                }
                e = Entry{source, target, kind, payload, 1};
                ++used_;
                return 1;
            }
            if (e.source == source && e.target == target && e.kind == kind && e.payload == payload) {
                // Without the stop at 255 the count would wrap to 0 and the entry would read as
                // free, which would cut off the keys probed past it.
                if (e.count < 255) ++e.count;
                return e.count;
            }
        }
    }

private:
    struct Entry {
        std::uint32_t source = 0, target = 0;
        std::uint8_t kind = 0, payload = 0, count = 0;
    };
    // Rebuilds the counts by adding each key as often as it was counted. `used_` restarts at 0
    // because `add` counts the entries again, and the doubled table is at most a quarter full
    // afterwards, so `add` does not call back into `grow`.
    void grow() {
        std::vector<Entry> old = std::move(table_);
        table_.assign(old.size() * 2, Entry{});
        mask_ = table_.size() - 1;
        used_ = 0;
        for (const Entry& e : old)
            for (std::uint8_t k = 0; k < e.count; ++k) add(e.source, e.target, e.kind, e.payload);
    }
    std::vector<Entry> table_;
    std::size_t mask_ = 0, used_ = 0;
};

// The part of a relationship type that separates otherwise equal relationships: the access mode,
// or whether an association is directed. A directed and an undirected association between the same
// elements are therefore not duplicates.
std::uint8_t payload_of(RelationshipType kind) {
    if (kind.kind == RelationshipKind::Access) return static_cast<std::uint8_t>(index_of(kind.access));
    if (kind.kind == RelationshipKind::Association) return kind.directed ? 1 : 0;
    return 0;
}

// The lookups of one validation run, built once.
struct Lookups {
    IdSlots elements;                     // slot -> the element's position below
    std::vector<std::uint32_t> position;  // first of equal ids wins

    // `insert` gives back the slot of the id, which equals the size of `position` just when the id
    // is new. Ids a, b, a give slots 0, 1, 0 and positions {0, 1}, so the two arrays stay in step
    // and a repeated id leads to its first element.
    explicit Lookups(const Model& m) : elements(m.elements.size()) {
        position.reserve(m.elements.size());
        for (std::size_t i = 0; i < m.elements.size(); ++i)
            if (elements.insert(m.elements[i].id) == position.size())
                position.push_back(static_cast<std::uint32_t>(i));
    }
    std::uint32_t slot(const Id& id) const { return elements.find(id); }
};

}  // namespace

std::string element_label(const Document& document, const Id& element) {
    return label_of(document.model.element(element));
}

std::vector<ValidationFinding> validate_model(const Document& document) {
    const Model& model = document.model;
    const Lookups look(model);
    // Turns a slot back into its element, with null for an id the model does not have.
    auto element_at = [&](std::uint32_t slot) -> const Element* {
        return slot == IdSlots::kNone ? nullptr : &model.elements[look.position[slot]];
    };
    // One list per severity: joined in severity order they are the stable sort of the
    // findings by severity.
    std::array<std::vector<ValidationFinding>, 3> by_severity;
    auto emit = [&](std::string message, Severity severity, FindingTarget target, const Id& id) {
        by_severity[index_of(severity)].push_back(
            ValidationFinding{std::move(message), severity, target, id});
    };

    // Relationships. `related` marks the elements that are an end of any relationship.
    std::vector<bool> related(look.position.size(), false);
    RelationshipKeyCounter relationship_counts(model.relationships.size());
    for (const Relationship& r : model.relationships) {
        const std::uint32_t s = look.slot(r.source);
        const std::uint32_t t = look.slot(r.target);
        // An end that exists is marked even when the other end is missing, so that element is not
        // also reported as having no relations.
        if (s != IdSlots::kNone) related[s] = true;
        if (t != IdSlots::kNone) related[t] = true;
        const std::string_view type_name = display_name(r.kind);
        if (s == IdSlots::kNone || t == IdSlots::kNone) {
            emit(std::string(type_name) + " verwijst naar een element dat niet bestaat", Severity::Error,
                 FindingTarget::Relationship, r.id);
            // The remaining checks need the kind of both ends, so a relationship with a missing
            // end stops here and is not counted as a duplicate either.
            continue;
        }
        const Element* source = element_at(s);
        const Element* target = element_at(t);
        // A lambda, so the two labels are built only for a relationship that gets a finding.
        auto between = [&] { return " van " + label_of(source) + " naar " + label_of(target); };
        if (!relationship_allowed(r.kind, source->kind, target->kind))
            emit(std::string(type_name) + between() + " is in ArchiMate niet toegestaan", Severity::Error,
                 FindingTarget::Relationship, r.id);
        // Comparing with exactly 2 gives one warning per group: three equal relationships count 1,
        // 2, 3 and only the second is reported. The direction is part of the key, so A to B and B
        // to A do not match.
        if (relationship_counts.add(s, t, static_cast<std::uint8_t>(index_of(r.kind.kind)),
                                    payload_of(r.kind)) == 2)
            emit(std::string(type_name) + between() + " komt meer dan eens voor", Severity::Warning,
                 FindingTarget::Relationship, r.id);
    }

    // Elements.
    std::vector<bool> shown(look.position.size(), false);
    // Nodes whose element is missing are passed over here; the view pass reports them.
    for (const Diagram& d : document.diagrams)
        for (const Node& n : d.nodes)
            if (const std::uint32_t s = look.slot(n.element); s != IdSlots::kNone) shown[s] = true;
    std::unordered_map<std::string, std::uint32_t> name_counts;
    name_counts.reserve(model.elements.size());
    std::string key;
    for (const Element& e : model.elements) {
        const std::uint32_t s = look.slot(e.id);  // an element always has a slot
        const std::string_view trimmed = analysis_detail::trim_fast(e.name);
        if (trimmed.empty()) {
            emit(std::string(display_name(e.kind)) + " heeft geen naam", Severity::Warning,
                 FindingTarget::Element, e.id);
        } else {
            // The kind goes in front as one character, so equal names clash only within a kind. "
            // Klant" and "klant" of one kind share a key, because the name is trimmed and
            // lower-cased.
            key.assign(1, static_cast<char>(index_of(e.kind)));
            key += to_lower(trimmed);
            if (++name_counts[key] == 2)
                emit(label_of(&e) + " komt meer dan eens voor", Severity::Warning, FindingTarget::Element,
                     e.id);
        }
        if (!related[s])
            emit(label_of(&e) + " heeft geen relaties", Severity::Warning, FindingTarget::Element, e.id);
        if (!shown[s])
            emit(label_of(&e) + " staat in geen enkele view", Severity::Tip, FindingTarget::Element, e.id);
        // An element without a name already has a warning for that, so it gets no tip about
        // documentation as well.
        if (!trimmed.empty() && is_blank(e.documentation))
            emit(label_of(&e) + " heeft geen documentatie", Severity::Tip, FindingTarget::Element, e.id);
    }

    // Views.
    IdSlots views(document.diagrams.size());
    // All view ids go in before any view is checked, so a reference to a later view is found too.
    for (const Diagram& d : document.diagrams) views.insert(d.id);
    for (const Diagram& d : document.diagrams) {
        const std::string quoted = "\"" + d.name + "\"";
        // Notes do not count as content: a view that holds nothing but notes is still reported as
        // empty.
        if (d.nodes.empty() && d.view_refs.empty())
            emit("View " + quoted + " is leeg", Severity::Tip, FindingTarget::View, d.id);
        const bool nesting_needs_relationship = d.notation != Notation::Bpmn && d.notation != Notation::Dmn;
        for (const Node& n : d.nodes) {
            const Element* e = element_at(look.slot(n.element));
            if (!e)
                emit("View " + quoted + " toont een element dat niet bestaat", Severity::Error,
                     FindingTarget::View, d.id);
            // `e` may be null here, so one node can give both this finding and the one above; the
            // label then reads "?".
            if (n.parent && !n.nesting && nesting_needs_relationship)
                emit(label_of(e) + " is in view " + quoted + " genest zonder relatie", Severity::Error,
                     FindingTarget::Element, n.element);
        }
        for (const ViewRef& ref : d.view_refs)
            if (views.find(ref.view) == IdSlots::kNone)
                emit("View " + quoted + " verwijst naar een view die niet bestaat", Severity::Error,
                     FindingTarget::View, d.id);
    }

    std::vector<ValidationFinding> out;
    out.reserve(by_severity[0].size() + by_severity[1].size() + by_severity[2].size());
    // Moves the messages instead of copying them. The lists are joined in enum order, which puts
    // errors first and tips last.
    for (auto& list : by_severity) std::move(list.begin(), list.end(), std::back_inserter(out));
    return out;
}

// --- The window's decisions.

std::string_view severity_label(Severity severity) {
    // Indexed by the enum value, so the order must stay that of `Severity`. The colours below
    // depend on the same order.
    static constexpr std::array<std::string_view, 3> labels = {"Fouten", "Waarschuwingen", "Tips"};
    return labels[index_of(severity)];
}

Rgb severity_colour(Severity severity) {
    static constexpr std::array<Rgb, 3> colours = {Rgb{208, 48, 48}, Rgb{224, 128, 0}, Rgb{64, 128, 208}};
    return colours[index_of(severity)];
}

std::array<std::size_t, 3> count_by_severity(std::span<const ValidationFinding> findings) {
    std::array<std::size_t, 3> counts{};
    for (const auto& f : findings) ++counts[index_of(f.severity)];
    return counts;
}

std::string severity_filter_label(Severity severity, std::size_t count) {
    return std::string(severity_label(severity)) + " (" + std::to_string(count) + ")";
}

std::vector<std::size_t> visible_findings(std::span<const ValidationFinding> findings,
                                          const SeverityFilters& filters) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < findings.size(); ++i)
        if (filters.shows(findings[i].severity)) rows.push_back(i);
    return rows;
}

// The first finding that passes a filter settles it, so the second text appears only when there
// are findings and all of them are filtered out.
std::optional<std::string_view> validation_empty_text(std::span<const ValidationFinding> findings,
                                                      const SeverityFilters& filters) {
    if (findings.empty()) return "Geen problemen gevonden.";
    for (const auto& f : findings)
        if (filters.shows(f.severity)) return std::nullopt;
    return "Niets te melden in de gekozen soorten.";
}

// A view is looked up by id alone and `current_view` plays no part. For the other targets
// `place_in` tries one view at a time, and the first that answers wins.
std::optional<ShowPlace> find_show_place(const Document& document, const ShowRequest& request,
                                         std::size_t current_view) {
    const auto& views = document.diagrams;
    if (request.target == FindingTarget::View) {
        for (std::size_t i = 0; i < views.size(); ++i)
            if (views[i].id == request.id) return ShowPlace{i, std::nullopt};
        return std::nullopt;
    }
    // The current view first, then every view in document order.
    auto place_in = [&](std::size_t i) -> std::optional<ShowPlace> {
        const Diagram& d = views[i];
        if (request.target == FindingTarget::Element) {
            if (const Node* n = d.node(request.id)) return ShowPlace{i, n->rect.center()};
            return std::nullopt;
        }
        if (!d.connection(request.id)) return std::nullopt;
        // Drawing the connection is enough to lead to the view. The centre is added only if both
        // end nodes are there too, and otherwise stays empty.
        ShowPlace place{i, std::nullopt};
        if (const auto ends = document.model.relationship_ends(request.id)) {
            const Node* a = d.node(ends->first);
            const Node* b = d.node(ends->second);
            // The middle of the rectangle round both nodes: (0,0)-(100,50) and (300,0)-(400,50)
            // give (200,25).
            if (a && b) place.centre = a->rect.united(b->rect).center();
        }
        return place;
    };
    // An index past the last view is allowed and simply drops the preference for the current view.
    if (current_view < views.size())
        if (auto p = place_in(current_view)) return p;
    for (std::size_t i = 0; i < views.size(); ++i)
        if (i != current_view)
            if (auto p = place_in(i)) return p;
    return std::nullopt;
}

std::string_view not_shown_message(FindingTarget target) {
    switch (target) {
        case FindingTarget::Element:
            return "Dit element staat in geen enkele view.";
        case FindingTarget::Relationship:
            return "Deze relatie staat in geen enkele view.";
        case FindingTarget::View:
            break;
    }
    return {};
}

}  // namespace morvandel
