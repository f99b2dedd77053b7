// Shows the impact window of a small model in a real OpenGL window, with the application's
// fonts and style, and writes it as a PNG for people to look at. Needs a display; without
// one run it under Xvfb:
//   xvfb-run -a build/tests/impact_window_png [output folder]

#include <imgui.h>

#include <filesystem>
#include <string>

#include "core/analysis/impact_window.hpp"
#include "platform/gui_fonts.hpp"
#include "support/picture_window.hpp"
#include "ui/analysis/impact_window.hpp"
#include "ui/modal_layer.hpp"

namespace {

using namespace morvandel;

constexpr int kWidth = 1200;
constexpr int kHeight = 760;

Id add(Model& m, ElementType kind, std::string name, std::optional<Criticality> criticality,
       std::string owner = "", std::optional<double> cost = std::nullopt) {
    Element e = Element::make(kind, std::move(name));
    e.criticality = criticality;
    e.owner = std::move(owner);
    e.cost = cost;
    m.append_element(e);
    return e.id;
}

// Klantportaal serves two processes and a role; the role serves one of them again (reached
// twice) and realises a service one step further. Below the portal: a database it reads and
// the server it runs on.
Id sample_model(Model& m) {
    const Id portaal =
        add(m, ElementType::ApplicationComponent, "Klantportaal", Criticality::High, "IT-beheer", 18500);
    const Id orders = add(m, ElementType::Process, "Orders afhandelen", Criticality::Extreme, "Verkoop");
    const Id retour = add(m, ElementType::Process, "Retouren", Criticality::Medium, "Logistiek", 4200);
    const Id balie = add(m, ElementType::Role, "Klantenservice", std::nullopt, "Verkoop");
    const Id dienst = add(m, ElementType::Service, "Klantondersteuning", Criticality::Limited, "", 750.5);
    const Id db = add(m, ElementType::DataObject, "Klantgegevens", Criticality::High, "IT-beheer");
    const Id server = add(m, ElementType::Node, "Webserver", Criticality::None, "Infra", 3200);
    auto relate = [&](RelationshipType kind, const Id& a, const Id& b) {
        m.append_relationship(Relationship::make(kind, a, b));
    };
    relate(RelationshipKind::Serving, portaal, orders);
    relate(RelationshipKind::Serving, portaal, retour);
    relate(RelationshipKind::Serving, portaal, balie);
    relate(RelationshipKind::Serving, balie, orders);
    relate(RelationshipKind::Realization, balie, dienst);
    relate(RelationshipType::make_access(AccessKind::Read), portaal, db);
    relate(RelationshipKind::Serving, server, portaal);
    return portaal;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out_dir = argc > 1 ? argv[1] : ".";
    std::error_code made;
    std::filesystem::create_directories(out_dir, made);
    testing::PictureWindow window(kWidth, kHeight, "impact_window_png");
    if (!window.ok()) return 1;
    // The application's GUI font (with the symbols the canvas sizes lack) and style.
    ImGuiIO& io = ImGui::GetIO();
    load_gui_fonts(io);
    io.FontDefault = io.Fonts->Fonts.back();
    ImGui::StyleColorsDark();

    Model model;
    std::optional<ImpactDialogState> state;
    open_impact_window(state, sample_model(model));
    const Element element = *model.element(state->element);
    ui::ModalLayer modals;
    const bool written = window.shoot(
        out_dir + "/impact-window-dark.png",
        [&] {
            modals.begin_frame();
            const DependencyGraph graph(model, state->settings);
            const auto sections = build_impact_sections(model, graph, element.id, state->min_criticality);
            ImpactWindowRequests requests;
            if (modals.begin("impactanalyse", ui::ModalOptions{impact_window_size()}))
                show_impact_window(model, graph, element, sections, *state, requests, window.fonts());
            modals.end();
            modals.end_frame();
        },
        3);
    return written ? 0 : 1;
}
