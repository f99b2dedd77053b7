/*
 * Builds whole documents from one seeded generator, for tests that save and reload them. A call to
 * next() works from the bottom up: elements, then relationships between them, then folders, then
 * empty views that are filled last, because the content of a view picks from what already exists.
 * The helpers share the generator, so adding, removing or reordering a draw changes what follows
 * for a given seed. The options decide how wide coordinates range and whether special
 * floating-point values are mixed in.
 */
#pragma once
// Random documents for round-trip tests: valid relationships, views showing elements with
// nesting, connections, view references and notes, folders in a tree, and texts and numbers
// that are hard to carry through JSON (non-ASCII, control characters and U+0000, negative
// zero, subnormal and very large values). The document is normalised before it is returned.

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/document.hpp"
#include "core/model/relationship_rules.hpp"

namespace morvandel::testing {

// Has to stay an aggregate, since callers set the fields with designated initialisers. The limit
// bounds the ordinary coordinates only: the largest floats ignore it, and so do costs, which
// follow just the extreme_floats switch.
struct RandomDocumentOptions {
    // Coordinates stay within ±limit; the special values (negative zero, subnormals, the
    // largest floats) are used only when `extreme_floats` is set.
    float limit = 5000.0f;
    bool extreme_floats = true;
};

class RandomDocuments {
public:
    explicit RandomDocuments(std::uint32_t seed, RandomDocumentOptions options = {})
        : rng_(seed), options_(options) {}

    // Successive calls continue the same random sequence and give different documents. Ids made by
    // Id::new_random take nothing from this generator, so a seed repeats the choices made here but
    // does not fix those ids.
    Document next() {
        Document doc;
        doc.model = Model::make(text());
        Model& m = doc.model;
        // Between 0 and 11 elements, so a model without elements occurs too.
        const std::size_t elements = below(12);
        for (std::size_t i = 0; i < elements; ++i) m.append_element(element());
        // With no elements the count is forced to 0, as below(0) would divide by zero. The
        // references s and t stay valid because the loop adds relationships only. Both may be the
        // same element.
        for (std::size_t i = 0, n = m.elements.empty() ? 0 : below(16); i < n; ++i) {
            const Element& s = m.elements[below(m.elements.size())];
            const Element& t = m.elements[below(m.elements.size())];
            const auto kinds = allowed_relationship_kinds(s.kind, t.kind);
            if (kinds.empty()) continue;
            RelationshipType kind = kinds[below(kinds.size())];
            // Access kind and direction are set whatever the relationship kind is.
            kind.access = pick(all_values<AccessKind>());
            kind.directed = coin();
            Relationship r = Relationship::make(kind, s.id, t.id);
            r.name = text();
            if (coin()) r.raci = pick(all_values<RaciRole>());
            if (coin())
                r.cardinality =
                    Cardinality{pick(all_values<Multiplicity>()), pick(all_values<Multiplicity>())};
            r.made_by_nesting = coin();
            m.append_relationship(std::move(r));
        }
        for (std::size_t i = 0, n = below(4); i < n; ++i) {
            Folder f{Id::new_random(), text(), {}};
            // The parent is picked from folders added earlier, never from the new one or a later
            // one, so the tree has no cycles.
            if (!doc.folders.empty() && coin()) f.parent = doc.folders[below(doc.folders.size())].id;
            doc.folders.push_back(std::move(f));
        }
        // The views, one to three, are created before any is filled. A view reference can then
        // point to a later view, and the vector does not grow while fill_view holds a reference
        // into it.
        for (std::size_t i = 0, n = 1 + below(3); i < n; ++i) doc.diagrams.push_back(Diagram::make(text()));
        for (Diagram& d : doc.diagrams) fill_view(doc, d);
        doc.normalize();
        return doc;
    }

private:
    // Gives 0 to n - 1. n must not be 0, so callers check for empty lists first.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
    bool coin() { return rng_() % 2 == 0; }
    template <class Array>
    typename Array::value_type pick(const Array& values) {
        return values[below(values.size())];
    }

    std::string text() {
        // The NUL piece needs its explicit length: built from the literal alone, the view would
        // stop at the NUL and be empty. Each piece is complete UTF-8, so any joining of them stays
        // valid.
        static constexpr std::string_view pieces[] = {
            "Klant", "proces", " ",    "é",     "€",
            "ß",     "日本",   "😀",    "\n",    "\r\n",
            "\t",    "\"",     "\\",   "/",     std::string_view("\0", 1),
            "\x01",  "\x1f",   "\x7f", "Ωmega", "a b"};
        std::string s;
        for (std::size_t i = 0, n = below(6); i < n; ++i) s += pieces[below(std::size(pieces))];
        return s;
    }

    double number() {
        if (options_.extreme_floats) {
            // Cases 0 to 3 of 8 are special, so half of the numbers are. With the option off this
            // draw is skipped, and the same seed then yields another sequence.
            switch (below(8)) {
                case 0:
                    return -0.0;
                case 1:
                    return std::numeric_limits<double>::denorm_min();
                case 2:
                    return -std::numeric_limits<double>::max();
                case 3:
                    return 1e300 / 3;
                default:
                    break;
            }
        }
        // Maps the 32-bit draw to -2097152 up to just under 2097152 in steps of 1/1024, which a
        // double holds exactly. A draw of 0 gives -2097152.
        return (static_cast<double>(rng_()) - 2147483648.0) / 1024.0;
    }

    float coordinate() {
        if (options_.extreme_floats) {
            switch (below(10)) {
                case 0:
                    return -0.0f;
                case 1:
                    return std::numeric_limits<float>::denorm_min();
                case 2:
                    return FLT_MAX;
                case 3:
                    return -FLT_MAX / 3;
                default:
                    break;
            }
        }
        const float unit = static_cast<float>(rng_() % 100001) / 100000.0f;  // 0 .. 1
        // Stretches 0 .. 1 to -limit .. +limit. With the default limit a unit of 0.75 gives 0.5 *
        // 5000 = 2500.
        return (unit * 2 - 1) * options_.limit;
    }

    Rect rect() {
        // The corners are drawn independently, so max can lie before min and the size can be
        // negative.
        const Point min{coordinate(), coordinate()};
        return Rect{min, {coordinate(), coordinate()}};
    }

    Element element() {
        Element e = Element::make(pick(all_values<ElementType>()), text());
        e.documentation = text();
        e.owner = text();
        if (coin()) e.criticality = pick(all_values<Criticality>());
        if (coin()) e.cost = number();
        e.or_junction = below(4) == 0;
        // A quarter of the elements enter the draw of 0 to 2 columns, whatever their kind. A
        // reference is a fresh id that is not picked from the model's elements.
        for (std::size_t i = 0, n = below(4) == 0 ? below(3) : 0; i < n; ++i) {
            Column c{text(), text(), coin(), coin(), coin(), {}};
            if (coin()) c.references = Id::new_random();
            e.columns.push_back(std::move(c));
        }
        if (below(4) == 0) {
            DecisionTable t;
            t.hit_policy = pick(all_values<HitPolicy>());
            t.aggregation = pick(all_values<CollectAggregation>());
            for (std::size_t i = 0, n = below(3); i < n; ++i)
                t.inputs.push_back(Clause{text(), text(), text()});
            for (std::size_t i = 0, n = below(3); i < n; ++i)
                t.outputs.push_back(Clause{text(), text(), text()});
            for (std::size_t i = 0, n = below(3); i < n; ++i) {
                Rule r;
                // Rules get exactly one cell per input and output clause, so the clauses have to
                // be complete before the rules are made.
                for (std::size_t k = 0; k < t.inputs.size(); ++k) r.inputs.push_back(text());
                for (std::size_t k = 0; k < t.outputs.size(); ++k) r.outputs.push_back(text());
                r.annotation = text();
                t.rules.push_back(std::move(r));
            }
            e.decision_table = std::move(t);
        }
        return e;
    }

    // Expects the model, the folders and the full list of views to be in place in doc. d is itself
    // one of those views.
    void fill_view(const Document& doc, Diagram& d) {
        const Model& m = doc.model;
        d.notation = pick(all_values<Notation>());
        if (!doc.folders.empty() && coin()) d.folder = doc.folders[below(doc.folders.size())].id;
        // Ids of the elements already given a node here. Parents come from this list only, which
        // rules out a node nested in itself or in a circle.
        std::vector<Id> shown;
        for (const Element& e : m.elements) {
            if (!coin()) continue;
            Node n{e.id, rect(), {}, {}, {}, {}};
            if (!shown.empty() && coin()) {
                n.parent = shown[below(shown.size())];
                // The loop does not stop at a match: when several relationships run from the
                // parent to this element, the last one whose coin succeeds is the nesting.
                for (const Relationship& r : m.relationships)
                    if (r.source == *n.parent && r.target == e.id && coin()) n.nesting = r.id;
            }
            if (coin()) n.bpmn = pick(all_values<BpmnKind>());
            if (coin()) n.dmn = pick(all_values<DmnKind>());
            shown.push_back(e.id);
            d.nodes.push_back(std::move(n));
        }
        auto is_shown = [&](const Id& id) {
            return std::find(shown.begin(), shown.end(), id) != shown.end();
        };
        for (const Relationship& r : m.relationships) {
            // A connection needs both ends shown in this view, so the nodes must be complete
            // before this loop.
            if (!is_shown(r.source) || !is_shown(r.target) || !coin()) continue;
            Connection c{r.id, pick(all_values<Routing>()), {}};
            for (std::size_t i = 0, n = below(4); i < n; ++i)
                c.bendpoints.push_back({coordinate(), coordinate()});
            d.connections.push_back(std::move(c));
        }
        // The target is drawn from the whole list and can be the view being filled.
        for (std::size_t i = 0, n = below(3); i < n; ++i)
            d.view_refs.push_back(ViewRef{doc.diagrams[below(doc.diagrams.size())].id, rect()});
        for (std::size_t i = 0, n = below(3); i < n; ++i) d.notes.push_back(Note{rect(), text()});
    }

    // number() relies on the 32-bit range of this generator. A 64-bit one would push its results
    // far outside the intended span.
    std::mt19937 rng_;
    RandomDocumentOptions options_;
};

}  // namespace morvandel::testing
