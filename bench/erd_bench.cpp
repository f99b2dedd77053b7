// ERD views of 300 tables of 20 columns in 10 databases, each table with a foreign key to
// the table before it (some across databases): the SQL of the whole view (budget 5 ms) and
// the sizing of the table cards that runs every frame without a pressed button (budget: well
// under 1 ms).

#include <benchmark/benchmark.h>

#include "core/model/document.hpp"
#include "core/notations/erd/erd_model.hpp"
#include "core/notations/erd/sql_ddl.hpp"

namespace {

using namespace morvandel;

struct ErdView {
    Model model;
    Diagram view = Diagram::make("ERD");
};

ErdView make_erd_view(int databases, int tables, int columns) {
    ErdView e;
    e.view.notation = Notation::Erd;
    std::vector<Id> dbs;
    for (int d = 0; d < databases; ++d) {
        const Id id = e.model.add_element(ElementType::DataObject, "Database " + std::to_string(d));
        dbs.push_back(id);
        e.view.nodes.push_back(Node{id, Rect{{d * 1000.f, 0}, {d * 1000.f + 900, 3000}}, {}, {}, {}, {}});
    }
    Id previous;
    for (int t = 0; t < tables; ++t) {
        // Names that sort against the reference order, so the writer has to reorder.
        const Id id = e.model.add_element(ElementType::Artifact, "tabel_" + std::to_string(tables - t));
        Element* table = e.model.element_mut(id);
        table->columns.push_back(Column::new_key_column());
        for (int c = 1; c < columns; ++c)
            table->columns.push_back(Column{"kolom" + std::to_string(c), c % 3 ? "VARCHAR(100)" : "INTEGER", false,
                                            c % 2 == 0, c % 5 == 0, std::nullopt});
        if (t > 0) table->columns.back().references = previous;
        const int d = t % databases;
        const Id realization =
            e.model.add_relationship(RelationshipType(RelationshipKind::Realization), id, dbs[d]).value();
        const float x = d * 1000.f + 20 + (t / databases % 3) * 290.f;
        const float y = 40 + (t / databases / 3) * 420.f;
        e.view.nodes.push_back(Node{id, Rect{{x, y}, {x + 260, y + 50}}, dbs[d], realization, {}, {}});
        e.view.connections.push_back(Connection{realization, Routing::Orthogonal, {}});
        previous = id;
    }
    return e;
}

void BM_WriteViewSql(benchmark::State& state) {
    const ErdView e = make_erd_view(10, 300, 20);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string sql = write_view_sql(e.model, e.view);
        bytes = sql.size();
        benchmark::DoNotOptimize(sql.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteViewSql)->Unit(benchmark::kMillisecond);

void BM_FitTableNodes(benchmark::State& state) {
    ErdView e = make_erd_view(10, 300, 20);
    for (auto _ : state) {
        fit_table_nodes(e.model, e.view);
        benchmark::DoNotOptimize(e.view.nodes.data());
    }
}
BENCHMARK(BM_FitTableNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
