// A model file opened (read, then the canvas's upkeep after reading) and saved again: after the
// first save, opening and saving gives the same bytes in every notation.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "canvas_fixture.hpp"
#include "core/canvas/placing.hpp"
#include "core/file/model_file_reader.hpp"
#include "core/file/model_file_writer.hpp"
#include "core/file/snapshot.hpp"
#include "core/notations/bpmn/bpmn_shapes.hpp"
#include "core/notations/dmn/dmn_placing.hpp"
#include "core/notations/erd/erd_model.hpp"
#include "core/notations/erd/erd_placing.hpp"
#include "core/notations/organigram/org_canvas_ops.hpp"

namespace morvandel::testing {
namespace {

// Opens the text as the program does and saves it again.
std::string reopened(const std::string& text) {
    Result<Document> doc = parse_model_file(text);
    EXPECT_TRUE(doc) << (doc ? "" : doc.error());
    if (!doc) return {};
    settle_views_after_reading(*doc);
    return model_file_text(*doc);
}

// One database with one table of one column at `table`, saved by this program or in the older
// whole-document form, which keeps every coordinate as held.
std::string database_file(Rect database, Rect table, bool older_form) {
    ViewFixture f(Notation::Erd);
    const Id db = f.add(ElementType::DataObject, database, std::nullopt, "Magazijn");
    const Id t = f.add(ElementType::Artifact, table, std::nullopt, "artikel");
    f.model().element_mut(t)->columns.push_back(Column::new_key_column());
    const Id realization = f.relate(RelationshipType(RelationshipKind::Realization), t, db);
    f.nest(t, db, realization);
    return older_form ? serialize_document(f.doc) : model_file_text(f.doc);
}

TEST(Reopening, ADatabaseFittedAroundItsTableKeepsItsSizeFromTheFirstSaveOn) {
    struct Case {
        const char* where;
        Rect table;
    };
    const Case cases[] = {
        {"on the left edge", box(100, 160, 200, 51)},
        {"on the top edge", box(140, 80, 200, 51)},
        {"20 below the top", box(140, 100, 200, 51)},
        {"across the left edge", box(60, 160, 200, 51)},
        {"across the right edge", box(460, 160, 200, 51)},
        {"on the bottom edge", box(140, 289, 200, 51)},
        {"off the grid, 10 above the bottom edge", box(141, 279, 200, 51)},
        {"off the grid, 10 right of the left edge", box(110.5f, 160, 200, 51)},
        {"well inside", box(140, 160, 200, 51)},
    };
    for (const Case& c : cases) {
        for (const bool older_form : {false, true}) {
            const std::string first = reopened(database_file(box(100, 80, 430, 260), c.table, older_form));
            EXPECT_EQ(reopened(first), first) << "table " << c.where << (older_form ? ", older form" : "");
        }
    }
}

// Documents of one to three views, the first of a given notation, each view filled by the
// canvas's own placing (snapping on or off, at points on and off the grid of 20, into the
// nodes already there), then with nested nodes moved to, inside or across an edge of their
// parent, some nodes moved or resized by amounts off the grid, and a few lines drawn.
class ModelsOfEveryNotation {
public:
    explicit ModelsOfEveryNotation(std::uint32_t seed) : rng_(seed) {}

    Document next(Notation first) {
        Document doc = Document::new_default();
        doc.diagrams[0].notation = first;
        for (std::size_t i = 0, n = below(3); i < n; ++i) {
            doc.diagrams.push_back(Diagram::make("view " + std::to_string(i)));
            doc.diagrams.back().notation = kNotations[below(kNotations.size())];
        }
        for (Diagram& view : doc.diagrams) fill(doc.model, view);
        return with_ids_in_order(doc);
    }

    static constexpr std::array<Notation, 6> kNotations = {Notation::ArchiMate, Notation::Bpmn, Notation::Erd,
                                                           Notation::Organigram, Notation::Dmn, Notation::Raci};

private:
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
    bool coin() { return rng_() % 2 == 0; }
    template <class T, std::size_t N>
    T pick(const std::array<T, N>& values) {
        return values[below(N)];
    }
    // 0 (on the grid), or an amount that takes a coordinate off it.
    float off_grid() {
        static constexpr std::array<float, 6> amounts = {0, 0, 7, -13, 2.5f, 10};
        return pick(amounts);
    }

    void fill(Model& model, Diagram& view) {
        CanvasState state;
        state.snap_to_grid = coin();
        for (std::size_t i = 0, n = 1 + below(8); i < n; ++i) {
            place(state, model, view);
            state.rename.reset();
        }
        draw_lines(model, view);
        for (std::size_t i = 0; i < view.nodes.size(); ++i) {
            const Node& node = view.nodes[i];
            if (node.parent) {
                if (const Node* parent = view.node(*node.parent)) against_edge(view, node.element, parent->rect);
            } else if (below(3) == 0) {
                view.move_subtree(node.element, Point{20.0f * static_cast<float>(below(5)) + off_grid(),
                                                      20.0f * static_cast<float>(below(5)) + off_grid()});
            }
            if (below(4) == 0) {
                Rect& r = view.nodes[i].rect;
                r.max.x += 20.0f * static_cast<float>(below(3)) + off_grid();
                r.max.y += 20.0f * static_cast<float>(below(3)) + off_grid();
            }
        }
    }

    // Inside a node already placed (a click there nests), a pool rather than another when the
    // shape is a lane, or on the free canvas.
    Point somewhere(const Diagram& view, bool lane) {
        std::vector<const Node*> targets;
        for (const Node& n : view.nodes)
            if (!lane || n.bpmn == BpmnKind::Pool) targets.push_back(&n);
        if (!targets.empty() && below(3) != 0) {
            const Rect& r = targets[below(targets.size())]->rect;
            const float fx = static_cast<float>(1 + below(9)) / 10;
            const float fy = static_cast<float>(1 + below(9)) / 10;
            return {r.min.x + r.width() * fx, r.min.y + r.height() * fy};
        }
        return {40.0f * static_cast<float>(below(30)) + off_grid(), 40.0f * static_cast<float>(below(25)) + off_grid()};
    }

    void place(CanvasState& state, Model& model, Diagram& view) {
        const Point at = somewhere(view, false);
        switch (view.notation) {
            case Notation::ArchiMate:
                place_archimate_element(state, model, view,
                                        pick(std::array{ElementType::Node, ElementType::Device,
                                                        ElementType::SystemSoftware, ElementType::ApplicationComponent,
                                                        ElementType::BusinessActor, ElementType::Process,
                                                        ElementType::Grouping, ElementType::Location}),
                                        at);
                return;
            case Notation::Raci:
                place_archimate_element(state, model, view,
                                        pick(std::array{ElementType::Process, ElementType::Function,
                                                        ElementType::BusinessActor, ElementType::Role}),
                                        at);
                return;
            case Notation::Bpmn: {
                const BpmnKind kind = pick(std::array{BpmnKind::Pool, BpmnKind::Pool, BpmnKind::Lane, BpmnKind::Lane,
                                                      BpmnKind::Task, BpmnKind::UserTask, BpmnKind::SubProcess,
                                                      BpmnKind::StartEvent, BpmnKind::ExclusiveGateway,
                                                      BpmnKind::DataObject, BpmnKind::Group});
                place_bpmn_element(state, model, view, kind, {}, kind == BpmnKind::Lane ? somewhere(view, true) : at);
                return;
            }
            case Notation::Erd:
                place_erd_element(state, model, view, below(3) != 0, {}, at);
                return;
            case Notation::Organigram:
                place_organigram_element(state, model, view, coin(), {}, at);
                return;
            case Notation::Dmn:
                place_dmn_element(state, model, view,
                                  pick(std::array{DmnKind::Decision, DmnKind::InputData, DmnKind::KnowledgeModel,
                                                  DmnKind::KnowledgeSource, DmnKind::DecisionService,
                                                  DmnKind::Group}),
                                  {}, at);
                return;
        }
    }

    // A relation between two tables, or a plain line with a bendpoint between two nodes.
    void draw_lines(Model& model, Diagram& view) {
        if (view.nodes.size() < 2 || view.notation == Notation::Organigram || view.notation == Notation::Raci) return;
        const Id a = view.nodes[below(view.nodes.size())].element;
        const Id b = view.nodes[below(view.nodes.size())].element;
        if (view.notation == Notation::Erd) {
            if (auto r = create_erd_relationship(model, ErdCardinalityPreset::OneToMany, a, b))
                view.ensure_connection(*r, Routing::Orthogonal);
            return;
        }
        if (auto r = model.add_relationship(RelationshipType::make_association(false), a, b)) {
            view.ensure_connection(r.value(), Routing::Manual).bendpoints = {
                Point{100 + off_grid(), 100 + off_grid()}};
        }
    }

    // The node and what it holds moved to an edge of its parent, inside it, or across an edge.
    void against_edge(Diagram& view, const Id& element, const Rect& parent) {
        const Rect r = view.node(element)->rect;
        Point to = r.min;
        switch (below(8)) {
            case 0:
                to.x = parent.min.x;
                break;
            case 1:
                to.y = parent.min.y;
                break;
            case 2:
                to.x = parent.max.x - r.width();
                break;
            case 3:
                to.y = parent.max.y - r.height();
                break;
            case 4:
                to.x = parent.min.x - r.width() / 2;
                break;
            case 5:
                to.y = parent.min.y - r.height() / 2;
                break;
            case 6:
                to.x = parent.max.x - r.width() / 2;
                break;
            default:
                break;  // where it was placed
        }
        view.move_subtree(element, Point{to.x - r.min.x + off_grid(), to.y - r.min.y + off_grid()});
    }

    // The document with its random ids replaced by numbered ones in the order the
    // whole-document form first names them, so that a seed gives the same files every run.
    static Document with_ids_in_order(const Document& doc) {
        const std::string text = serialize_document(doc);
        static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
        std::map<std::string, std::string> numbered;
        std::string out;
        auto at = text.cbegin();
        for (std::sregex_iterator it(text.begin(), text.end(), uuid), end; it != end; ++it) {
            out.append(at, (*it)[0].first);
            auto [entry, added] = numbered.try_emplace(it->str());
            if (added) {
                char id[37];
                std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012zx", numbered.size());
                entry->second = id;
            }
            out += entry->second;
            at = (*it)[0].second;
        }
        out.append(at, text.cend());
        Result<Document> read = parse_model_file(out);
        EXPECT_TRUE(read);
        return read ? std::move(*read) : doc;
    }

    std::mt19937 rng_;
};

// The first line in which two model files differ, from each.
std::string first_difference(const std::string& a, const std::string& b) {
    std::istringstream in_a(a), in_b(b);
    std::string line_a, line_b;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(in_a, line_a));
        const bool more_b = static_cast<bool>(std::getline(in_b, line_b));
        if (!more_a && !more_b) return "no difference";
        if (!more_a || !more_b || line_a != line_b)
            return "line " + std::to_string(line) + ":\n  " + line_a + "\n  " + line_b;
    }
}

// A model of every notation, saved by this program or in the older whole-document form (which
// keeps every coordinate as held), opened and saved: opened and saved again, it gives the same
// bytes as that first save.
TEST(Reopening, EveryNotationSavesTheSameBytesFromTheFirstSaveOn) {
    ModelsOfEveryNotation models(4311);
    constexpr std::size_t kModels = 360;
    for (std::size_t i = 0; i < kModels; ++i) {
        const Notation notation = ModelsOfEveryNotation::kNotations[i % 6];
        const Document doc = models.next(notation);
        const bool lines = (i / 6) % 2 == 0;
        const std::string file = lines ? model_file_text(doc) : serialize_document(doc);
        const std::string first = reopened(file);
        const std::string second = reopened(first);
        if (second != first)
            ADD_FAILURE() << "model " << i << " (" << variant_name(notation) << " first, "
                          << (lines ? "lines" : "whole") << "): "
                          << first_difference(first, second);
    }
}

}  // namespace
}  // namespace morvandel::testing
