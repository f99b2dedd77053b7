// The Eigenschappen pane's choice of section and the sections of a relationship, a view
// reference, a note and the repository.
#include "ui/panes/properties_pane.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <string>
#include <vector>

#include "core/paint/pictograms.hpp"
#include "core/paint/routing.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/imdrawlist_painter.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kGlyphSquare = 16.0f;

// Null when `current_view` is past the end, as with a document that has no views; the sections
// test for that. The pointer goes into the document's own vector, so it must not be kept across a
// change to that vector.
Diagram* current_diagram(PropertiesPaneContext& context) {
    auto& views = context.document.diagrams;
    return context.current_view < views.size() ? &views[context.current_view] : nullptr;
}

// An end that is not in the model gives an empty name, so the relationship section can still build
// its texts.
std::string element_name_or_empty(const Model& model, const Id& id) {
    const Element* e = model.element(id);
    return e ? e->name : std::string();
}

// The choices of the multiplicity lists, in their order.
constexpr std::array<Multiplicity, 4> kMultiplicityChoices{Multiplicity::ExactlyOne, Multiplicity::ZeroOrOne,
                                                           Multiplicity::OneOrMany, Multiplicity::ZeroOrMany};

// The quick cardinality buttons: "1 : N", "1 : 1", "N : M" with the ends each writes.
struct CardinalityPreset {
    const char* label;
    Multiplicity source;
    Multiplicity target;
};
// The label shows only the upper bound of each end; the lower bound is fixed here. "1 : 1" writes
// ExactlyOne at the source but ZeroOrOne at the target, so the target may be absent.
constexpr std::array<CardinalityPreset, 3> kCardinalityPresets{{
    {"1 : N", Multiplicity::ExactlyOne, Multiplicity::ZeroOrMany},
    {"1 : 1", Multiplicity::ExactlyOne, Multiplicity::ZeroOrOne},
    {"N : M", Multiplicity::ZeroOrMany, Multiplicity::ZeroOrMany},
}};

// A text drawn a second time one unit to the right: the toolkit's font has no bold face.
void strong_text(std::string_view text) {
    ui::text(text);
    // Reads the rectangle of the last item, so nothing may be submitted between the text above and
    // this line.
    const ImVec2 at = ImGui::GetItemRectMin();
    ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 1, at.y), ImGui::GetColorU32(ImGuiCol_Text),
                                        text.data(), text.data() + text.size());
}

// Writes both ends at once into the caller's variables, and only in the frame of a click.
void show_cardinality_presets(Multiplicity& source, Multiplicity& target) {
    for (std::size_t i = 0; i < kCardinalityPresets.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        if (ui::small_button(kCardinalityPresets[i].label)) {
            source = kCardinalityPresets[i].source;
            target = kCardinalityPresets[i].target;
        }
    }
}

void show_cardinality_block(Relationship& relationship, const std::string& source_name,
                            const std::string& target_name) {
    ImGui::Separator();
    strong_text("Kardinaliteit");
    // Without a cardinality there is only the button. It starts with the same ends as the "1 : N"
    // preset, and the lists appear from the next frame on.
    if (!relationship.cardinality) {
        if (ui::button("Kardinaliteit toevoegen"))
            relationship.cardinality = Cardinality{Multiplicity::ExactlyOne, Multiplicity::ZeroOrMany};
        return;
    }
    // The choosers work on copies; the relationship is written once at the end, and only when an
    // end differs.
    Multiplicity s = relationship.cardinality->source;
    Multiplicity t = relationship.cardinality->target;
    // Each end is read per one of the other. With source Klant, target Order and "1 : N", the
    // first list reads "Klant per Order" with ExactlyOne, the second "Order per Klant" with
    // ZeroOrMany.
    show_multiplicity_choice(s, source_name + " per " + target_name);
    show_multiplicity_choice(t, target_name + " per " + source_name);
    // Drawn after the lists and before the summary, so a click on a preset overrides the lists and
    // shows in the summary in the same frame.
    show_cardinality_presets(s, t);
    show_weak_text(source_name + " " + format_cardinality(s, t) + " " + target_name);
    if (s != relationship.cardinality->source || t != relationship.cardinality->target)
        relationship.cardinality = Cardinality{s, t};
}

// Edits the relationship in place through a pointer into the model. Removal therefore comes last:
// after it neither that pointer nor those to the ends and the connection may be used.
void show_relationship_section(PropertiesPaneContext& context, const Id& id) {
    Model& model = context.document.model;
    Relationship* relationship = model.relationship_mut(id);
    if (!relationship) return;
    const std::string source_name = element_name_or_empty(model, relationship->source);
    const std::string target_name = element_name_or_empty(model, relationship->target);
    ui::text(std::string(display_name(relationship->kind)) + " van " + source_name + " naar " + target_name);
    if (relationship->kind.kind == RelationshipKind::Access)
        show_access_kind_choice(relationship->kind.access);
    if (relationship->kind.kind == RelationshipKind::Association)
        ui::checkbox("Gericht", &relationship->kind.directed);
    ui::text("Naam");
    ui::input_text("##relatienaam", &relationship->name);

    Diagram* view = current_diagram(context);
    // Looked up apart from the names, because an empty name does not tell a missing element from
    // an unnamed one. Cardinality needs both ends present, both artifacts, and a view in ERD
    // notation.
    const Element* source = model.element(relationship->source);
    const Element* target = model.element(relationship->target);
    if (view && view->notation == Notation::Erd && source && target &&
        source->kind == ElementType::Artifact && target->kind == ElementType::Artifact)
        show_cardinality_block(*relationship, source_name, target_name);

    if (view) {
        // The bends a line gets when it turns from orthogonal to manual. It stays empty when an
        // end has no node in this view or the route has no inner points.
        std::vector<Point> conversion;
        const Node* from = view->node(relationship->source);
        const Node* to = view->node(relationship->target);
        if (from && to) {
            const std::vector<Point> route = route_connection(Routing::Orthogonal, {}, from->rect, to->rect);
            // Drops the first and last point and keeps the bends between them: a route of 4 points
            // gives the 2 at index 1 and 2. The size test also keeps `size() - 2` from wrapping
            // below zero.
            if (route.size() > 2)
                conversion = snap_points_to_grid(std::span<const Point>(route).subspan(1, route.size() - 2));
        }
        // The line style belongs to the connection in this view, not to the relationship, so
        // without a connection there is nothing to choose.
        if (Connection* connection = view->connection_mut(id)) {
            ImGui::Separator();
            ui::text("Lijnstijl");
            // The chooser overwrites the routing, so the old value is needed to recognise the one
            // frame in which it changes.
            const Routing before = connection->routing;
            show_routing_choice(connection->routing);
            // Copies the orthogonal bends, so the manual line starts from that route. Bendpoints
            // that are already there are kept, and a switch from another routing copies nothing.
            if (before == Routing::Orthogonal && connection->routing == Routing::Manual &&
                connection->bendpoints.empty())
                connection->bendpoints = conversion;
            // Tests the routing after the choice, so the hint and the button appear in the frame
            // of the switch.
            if (connection->routing == Routing::Manual) {
                ui::text(
                    "Sleep een punt op de lijn om een knik te maken; dubbelklik op een knik om hem te "
                    "verwijderen.");
                if (ui::button("Knikpunten wissen")) connection->bendpoints.clear();
            }
        }
    }

    ImGui::Separator();
    // Removes the relationship from the model itself, not just from this view. The selection still
    // holds its id, so it is cleared as well.
    if (ui::button("Verwijderen uit repository")) {
        model.remove_relationship(id);
        context.document.normalize();
        context.canvas.clear_selection();
    }
}

void show_view_reference_section(PropertiesPaneContext& context, PropertiesPaneRequests& requests,
                                 std::size_t index) {
    Diagram* view = current_diagram(context);
    // The index comes from the selection and may be past the end of this view's references; then
    // nothing is drawn.
    if (!view || index >= view->view_refs.size()) return;
    // The reference holds the id of a view; its position in the document is looked up every frame.
    // A reference to a view that is not found draws nothing.
    const std::optional<std::size_t> target = context.document.view_position(view->view_refs[index].view);
    if (!target) return;
    Diagram& referenced = context.document.diagrams[*target];
    show_view_reference_heading(context.fonts);
    ui::text("Naam van de view");
    // Renames the referenced view itself, so the new name is not limited to this reference.
    ui::input_text("##viewnaam", &referenced.name);
    ImGui::Dummy(ImVec2(0, 4));
    // Only records the position; the current view does not change while the pane is being drawn.
    if (ui::button("View openen")) requests.open_view = *target;
    show_weak_text("Dubbelklik op het canvas opent de view; Delete haalt de verwijzing uit deze view.");
}

void show_note_section(PropertiesPaneContext& context, std::size_t index) {
    Diagram* view = current_diagram(context);
    if (!view || index >= view->notes.size()) return;
    ui::text("Notitie (alleen in deze view)");
    // Room for four lines plus the padding above and below: with a line height of 13 and a padding
    // of 3 that is 13 * 4 + 3 * 2 = 58.
    ui::input_text_multiline(
        "##notitie", &view->notes[index].text,
        ImVec2(0, ImGui::GetTextLineHeight() * 4 + ImGui::GetStyle().FramePadding.y * 2));
    // Erasing moves the later notes one place down. With three notes, deleting index 1 puts the
    // former third note at index 1, so a selection that was kept would point at another note.
    if (ui::button("Verwijderen")) {
        view->notes.erase(view->notes.begin() + static_cast<std::ptrdiff_t>(index));
        context.canvas.clear_selection();
    }
}

void show_repository_section(PropertiesPaneContext& context, PropertiesPaneRequests& requests) {
    ui::text("Repository");
    ui::input_text("##repositorynaam", &context.document.model.name);
    ImGui::Dummy(ImVec2(0, 8));
    Diagram* view = current_diagram(context);
    if (!view) return;
    ui::text("View");
    ui::input_text("##huidigeview", &view->name);
    // With fewer than two views the button is disabled, so it cannot ask for the last view to be
    // deleted.
    ImGui::BeginDisabled(context.document.diagrams.size() < 2);
    if (ui::button("View verwijderen")) requests.delete_view = context.current_view;
    ImGui::EndDisabled();
}

// A 16 × 16 square for a pictogram on the current line; its rectangle shrunk by 1.
std::optional<Rect> glyph_square() {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImRect box(at, ImVec2(at.x + kGlyphSquare, at.y + kGlyphSquare));
    // Takes the room in the layout before the visibility test, so the row keeps its shape when the
    // square is clipped. The id 0 below makes it an item that cannot be interacted with.
    ImGui::ItemSize(box.GetSize());
    if (!ImGui::ItemAdd(box, 0)) return std::nullopt;
    // For a cursor at (100, 50) this is (101, 51) to (115, 65): 14 units wide and high.
    return Rect{{at.x + 1, at.y + 1}, {at.x + kGlyphSquare - 1, at.y + kGlyphSquare - 1}};
}

}  // namespace

// The order of the tests decides the section: extra selected elements come before the single
// selection, and the repository is shown only when both are empty.
void show_properties_pane(PropertiesPaneContext& context, PropertiesPaneRequests& requests) {
    const CanvasState& canvas = context.canvas;
    if (!canvas.extra_selected.empty()) {
        ui::text(std::to_string(canvas.extra_selected.size()) + " elementen geselecteerd");
        show_weak_text(
            "Sleep om ze samen te verplaatsen of vanuit de repository samen in een view te zetten; Delete "
            "haalt "
            "ze uit deze view.");
        return;
    }
    if (!canvas.selection) {
        show_repository_section(context, requests);
        return;
    }
    // A copy, because a section may clear the canvas selection while it still holds a reference to
    // the id passed from here.
    const SelectionKind selection = *canvas.selection;
    switch (selection.tag) {
        case SelectionKind::Tag::Element:
            show_element_properties(context, requests, selection.id);
            break;
        case SelectionKind::Tag::Relationship:
            show_relationship_section(context, selection.id);
            break;
        case SelectionKind::Tag::ViewRef:
            show_view_reference_section(context, requests, selection.index);
            break;
        case SelectionKind::Tag::Note:
            show_note_section(context, selection.index);
            break;
    }
}

void show_access_kind_choice(AccessKind& kind) {
    constexpr std::array<std::pair<AccessKind, const char*>, 4> kChoices{{
        {AccessKind::Access, "Access"},
        {AccessKind::Read, "Read"},
        {AccessKind::Write, "Write"},
        {AccessKind::ReadWrite, "Read/write"},
    }};
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        if (ui::radio_button(kChoices[i].second, kind == kChoices[i].first)) kind = kChoices[i].first;
    }
}

void show_routing_choice(Routing& routing) {
    bool first = true;
    for (Routing r : all_values<Routing>()) {
        if (!first) ImGui::SameLine();
        first = false;
        // The toolkit's label must end in a zero byte, hence the string rather than the name as it
        // comes.
        const std::string label(display_name(r));
        if (ui::radio_button(label.c_str(), routing == r)) routing = r;
    }
}

void show_view_reference_heading(const CanvasFonts& fonts) {
    // No square means it is clipped: the drawing is skipped, but the text still goes beside the
    // reserved room.
    if (std::optional<Rect> square = glyph_square()) {
        ImDrawListPainter back(*ImGui::GetWindowDrawList(), fonts);
        paint_view_reference_glyph(back.painter(Painter::unbounded()), *square,
                                   to_color(ImGui::GetStyle().Colors[ImGuiCol_Text]));
    }
    ImGui::SameLine();
    ui::text("Verwijzing naar een view");
}

void show_multiplicity_choice(Multiplicity& end, const std::string& label) {
    // Both ends use the same hidden combo label, so the visible label is put on the id stack to
    // tell their boxes apart.
    ImGui::PushID(label.c_str(), label.c_str() + label.size());
    // Taken before the list is drawn, so a new choice shows on the closed box from the next frame.
    const std::string face(multiplicity_long_text(end));
    if (ui::begin_combo("##multipliciteit", face.c_str())) {
        for (Multiplicity m : kMultiplicityChoices) {
            const std::string text(multiplicity_long_text(m));
            if (ui::selectable(text.c_str(), m == end)) end = m;
        }
        // Belongs to an opened list only, unlike PopID below, which runs in every case.
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    ui::text(label);
    ImGui::PopID();
}

void show_element_type_header(ElementType kind, const CanvasFonts& fonts) {
    show_element_pictogram(kind, fonts);
    ImGui::SameLine();
    ui::text(std::string(display_name(kind)) + " (" + std::string(display_name(layer(kind))) + ")");
}

}  // namespace morvandel
