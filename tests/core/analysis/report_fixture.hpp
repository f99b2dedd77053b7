#pragma once
// A small model whose impact report holds every character that needs care: ";", '"', a line
// break, a lone carriage return, text a spreadsheet would run as a formula, "R&D <team>",
// a missing element and an empty section (nothing upstream).

#include <array>
#include <cmath>

#include "core/analysis/impact_window.hpp"

namespace morvandel::test_support {

struct ReportFixture {
    Model model = Model::make("m");
    Id subject;
    std::array<ImpactSection, 2> sections;

    ReportFixture() {
        auto add = [&](ElementType kind, std::string name, std::optional<Criticality> c, std::string owner,
                       std::optional<double> cost) {
            const Id id = model.add_element(kind, std::move(name));
            Element* e = model.element_mut(id);
            e->criticality = c;
            e->owner = std::move(owner);
            e->cost = cost;
            return id;
        };
        subject =
            add(ElementType::ApplicationComponent, "Kern \"app\"; v2", Criticality::High, "R&D <team>", 1500);
        const Id lines =
            add(ElementType::Process, "Line1\nLine2", Criticality::Extreme, "R&D <team>", 1234.5);
        const Id formula =
            add(ElementType::ApplicationComponent, "=SUM(A1)", std::nullopt, "@ops", std::nullopt);
        const Id cr = add(ElementType::BusinessActor, "cr\ronly", Criticality::None, "  ", 0.05);
        const RelationshipType serving{RelationshipKind::Serving};
        for (const Id& t : {lines, formula, formula, cr, Id::new_random()})
            model.append_relationship(Relationship::make(serving, subject, t));
        sections =
            build_impact_sections(model, ImpactDialogState{ImpactSettings{}, subject, kAllCriticalities});
    }
};

}  // namespace morvandel::test_support
