/*
 * Describes what the palette offers for each notation and what becomes of a chosen item. The
 * section builders produce tagged PaletteItem values, and the tag decides which payload field
 * counts. From such an item the other functions derive the label, the explanation, the icon and,
 * once picked, the CanvasTool that the canvas works with. tool_fits_notation then tells whether a
 * tool belongs in a view of a given notation. A new item tag therefore needs a case in the tool,
 * label and icon switches alike.
 */
#include "core/by_notation/palette.hpp"

#include <array>

#include "core/by_notation/tool_hints.hpp"
#include "core/notations/bpmn/bpmn_lines.hpp"
#include "core/notations/bpmn/bpmn_shapes.hpp"
#include "core/notations/dmn/dmn_painter.hpp"
#include "core/notations/dmn/drd.hpp"
#include "core/notations/erd/erd_model.hpp"
#include "core/notations/erd/erd_painter.hpp"
#include "core/notations/organigram/org_palette.hpp"
#include "core/paint/pictograms.hpp"
#include "core/paint/relationship_lines.hpp"
#include "core/paint/text_layout.hpp"
#include "core/paint/view_parts.hpp"

namespace morvandel {

CanvasTool palette_item_tool(const PaletteItem& item) {
    using T = PaletteItem::Tag;
    // Only the tag and the payload that goes with it are set below; the other fields keep their
    // defaults, so read them only after checking the tag.
    CanvasTool t;
    // There is no default case, which lets a compiler warn when a new item tag has no tool yet.
    switch (item.tag) {
        case T::ArchiMateElement:
            t.tag = CanvasTool::Tag::PlaceElement;
            t.element_type = item.element_type;
            break;
        case T::Relationship:
            t.tag = CanvasTool::Tag::Connect;
            t.relationship = item.relationship;
            break;
        case T::AutoRelationship:
            t.tag = CanvasTool::Tag::ConnectChoose;
            break;
        case T::BpmnElement:
            t.tag = CanvasTool::Tag::PlaceBpmn;
            t.bpmn = item.bpmn;
            break;
        case T::BpmnFlow:
            t.tag = CanvasTool::Tag::ConnectBpmn;
            t.bpmn_flow = item.bpmn_flow;
            break;
        // The flag is true for a table and false for a database, and it travels unchanged into the
        // tool.
        case T::ErdElement:
            t.tag = CanvasTool::Tag::PlaceErd;
            t.flag = item.flag;
            break;
        // The same flag field here tells a function (true) from a department (false), so its sense
        // depends on the tag.
        case T::OrganigramElement:
            t.tag = CanvasTool::Tag::PlaceOrganigram;
            t.flag = item.flag;
            break;
        case T::OrganigramLine:
            t.tag = CanvasTool::Tag::ConnectOrganigram;
            break;
        case T::DmnElement:
            t.tag = CanvasTool::Tag::PlaceDmn;
            t.dmn = item.dmn;
            break;
        case T::DmnRequirement:
            t.tag = CanvasTool::Tag::ConnectDmn;
            t.drd = item.drd;
            break;
        case T::ErdRelation:
            t.tag = CanvasTool::Tag::ConnectErd;
            t.erd = item.erd;
            break;
    }
    return t;
}

// Returns a view, not a string: the literals here live as long as the program, and a name added
// later must likewise outlive the item passed in.
std::string_view palette_item_label(const PaletteItem& item) {
    using T = PaletteItem::Tag;
    switch (item.tag) {
        case T::ArchiMateElement:
            return display_name(item.element_type);
        case T::Relationship:
            return display_name(item.relationship);
        case T::AutoRelationship:
            return "Auto-relatie (kies na het trekken)";
        case T::BpmnElement:
            return bpmn_shape_name(item.bpmn);
        case T::BpmnFlow:
            return bpmn_flow_label(item.bpmn_flow);
        case T::ErdElement:
            return item.flag ? "Tabel" : "Database";
        case T::OrganigramElement:
            return item.flag ? "Functie" : "Afdeling";
        case T::OrganigramLine:
            return "Valt onder (sleep naar de afdeling erboven)";
        case T::DmnElement:
            return dmn_shape_name(item.dmn);
        case T::DmnRequirement:
            return display_name(item.drd);
        case T::ErdRelation:
            return erd_relation_label(item.erd);
    }
    return {};
}

// Items whose label says enough, such as ArchiMate elements and relationships, get an empty view,
// so callers must cope with empty text.
std::string_view palette_item_meaning(const PaletteItem& item) {
    using T = PaletteItem::Tag;
    switch (item.tag) {
        case T::BpmnElement:
            return bpmn_shape_meaning(item.bpmn);
        case T::BpmnFlow:
            return bpmn_flow_meaning(item.bpmn_flow);
        case T::DmnElement:
            return dmn_shape_meaning(item.dmn);
        case T::ErdElement:
            return item.flag ? "Artifact; realiseert de database (Data Object) eromheen"
                             : "Data Object; de tabellen erin realiseren hem";
        case T::ErdRelation:
            return "Association tussen de twee Artifacts, met de kardinaliteit";
        case T::OrganigramElement:
            return item.flag ? kFunctionMeaning : kDepartmentMeaning;
        case T::OrganigramLine:
            return kOrgLineMeaning;
        case T::DmnRequirement:
            // Each requirement kind returns its own text, which names the ArchiMate relationship
            // that stands for it and, where it matters, how that depends on the two ends.
            switch (item.drd) {
                case DrdRequirementKind::Information:
                    return "Vanuit input data: access (read) van de decision; tussen decisions: flow";
                case DrdRequirementKind::Knowledge:
                    return "Serving: het kennismodel of de service bedient de decision";
                case DrdRequirementKind::Authority:
                    return "Realization: de decision of het kennismodel realiseert de requirement; tussen "
                           "bronnen: influence";
                case DrdRequirementKind::Association:
                    return "Association";
            }
            return {};
        default:
            return {};
    }
}

// Puts the relationships first, led by the item that leaves the kind open until after the drag,
// and then adds one section per layer in the order of all_values. A layer without elements would
// still get its empty section.
std::vector<PaletteSection> archimate_palette_sections() {
    std::vector<PaletteSection> out;
    PaletteSection relations{"Relaties", {PaletteItem::auto_relationship()}};
    for (RelationshipKind k : all_values<RelationshipKind>()) {
        RelationshipType t(k);
        relations.items.push_back(PaletteItem::relation(t));  // Access: Access; Association: undirected
    }
    out.push_back(std::move(relations));
    for (Layer layer : all_values<Layer>()) {
        PaletteSection s{display_name(layer), {}};
        // The call is written morvandel::layer because the loop variable layer hides the function
        // of that name. Junction is left out, so this palette offers no item for placing one.
        for (ElementType kind : all_values<ElementType>())
            if (morvandel::layer(kind) == layer && kind != ElementType::Junction)
                s.items.push_back(PaletteItem::element(kind));
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<PaletteSection> dmn_palette_sections() {
    using K = DmnKind;
    using R = DrdRequirementKind;
    auto shapes = [](std::initializer_list<K> kinds) {
        std::vector<PaletteItem> items;
        for (K k : kinds) items.push_back(PaletteItem::dmn_shape(k));
        return items;
    };
    PaletteSection requirements{"Requirements", {}};
    // The kinds are listed by hand to fix their order, so a new requirement kind shows up only
    // once it is added here.
    for (R k : {R::Information, R::Knowledge, R::Authority, R::Association})
        requirements.items.push_back(PaletteItem::dmn_requirement(k));
    return {std::move(requirements),
            {"Beslissingen", shapes({K::Decision, K::DecisionService})},
            {"Gegevens en kennis", shapes({K::InputData, K::KnowledgeModel, K::KnowledgeSource})},
            {"Overig", shapes({K::Group, K::Annotation})}};
}

// Select, Pan and placing an existing element work in every notation. RACI shares the ArchiMate
// tools, because its palette is built from plain ArchiMate element items: Process in a RACI view
// becomes PlaceElement, which passes here.
bool tool_fits_notation(const CanvasTool& tool, Notation notation) {
    using T = CanvasTool::Tag;
    switch (tool.tag) {
        case T::Select:
        case T::Pan:
        case T::PlaceExisting:
            return true;
        case T::PlaceElement:
        case T::Connect:
        case T::ConnectChoose:
            return notation == Notation::ArchiMate || notation == Notation::Raci;
        case T::PlaceBpmn:
        case T::ConnectBpmn:
            return notation == Notation::Bpmn;
        case T::PlaceErd:
        case T::ConnectErd:
            return notation == Notation::Erd;
        case T::PlaceOrganigram:
        case T::ConnectOrganigram:
            return notation == Notation::Organigram;
        case T::PlaceDmn:
        case T::ConnectDmn:
            return notation == Notation::Dmn;
    }
    // Reached only by a tag value outside the enumerators, which fits nowhere.
    return false;
}

// Offers only the four element kinds for the two sides of the matrix and no relationship items.
std::vector<PaletteSection> raci_palette_sections() {
    using E = ElementType;
    return {{"Verticaal: activiteiten", {PaletteItem::element(E::Process), PaletteItem::element(E::Function)}},
            {"Horizontaal: wie", {PaletteItem::element(E::BusinessActor), PaletteItem::element(E::Role)}}};
}

std::vector<PaletteSection> bpmn_palette_item_sections() {
    std::vector<PaletteSection> out;
    PaletteSection flows{"Verbindingen", {}};
    // Taking all_values means a new flow kind appears here by itself, but its icon also needs an
    // entry in the table in paint_palette_icon.
    for (BpmnFlowKind k : all_values<BpmnFlowKind>()) flows.items.push_back(PaletteItem::bpmn_flow_item(k));
    out.push_back(std::move(flows));
    for (const BpmnPaletteSection& s : bpmn_palette_sections()) {
        PaletteSection section{s.title, {}};
        for (BpmnKind k : s.kinds) section.items.push_back(PaletteItem::bpmn_element(k));
        out.push_back(std::move(section));
    }
    return out;
}

std::vector<PaletteSection> erd_palette_sections() {
    // These helpers set the tag together with the one field that the tag makes valid, leaving the
    // rest at its default.
    auto relation = [](ErdCardinalityPreset preset) {
        PaletteItem p;
        p.tag = PaletteItem::Tag::ErdRelation;
        p.erd = preset;
        return p;
    };
    auto shape = [](bool table) {
        PaletteItem p;
        p.tag = PaletteItem::Tag::ErdElement;
        p.flag = table;
        return p;
    };
    // In the second section shape(false) is the database and shape(true) the table, matching the
    // labels above.
    return {
        {"Relaties",
         {relation(ErdCardinalityPreset::OneToMany), relation(ErdCardinalityPreset::OneToOne),
          relation(ErdCardinalityPreset::ManyToMany)}},
        {"Gegevens", {shape(false), shape(true)}},
    };
}

// Draws inside r with insets taken from its width alone, also vertically, so r should be about
// square. In a flat one, say 40 by 10, the glyph inset of 7.2 would exceed half the height and
// turn the glyph's rectangle inside out.
void paint_palette_icon(const PaletteItem& item, const Painter& p, const Rect& r, Color fg, Color bg) {
    const float w = r.width();
    // Runs from the lower left to the upper right corner, inset by 15 percent: a 20 by 20 square
    // at the origin gives (3, 17) to (17, 3).
    const std::array<Point, 2> diagonal = {Point{r.min.x + 0.15f * w, r.max.y - 0.15f * w},
                                           Point{r.max.x - 0.15f * w, r.min.y + 0.15f * w}};
    using T = PaletteItem::Tag;
    switch (item.tag) {
        case T::ArchiMateElement: {
            // A kind without a fill colour yields no value and gets a transparent box, with the
            // grey outline still drawn.
            const auto fill = archimate_fill(item.element_type);
            p.rect(r, CornerRadii::all(3), fill.value_or(Color::transparent()),
                   Stroke{1.0f, Color::rgb(0x8c8c8c)}, StrokePlacement::Inside);
            const float i = 0.18f * w;
            const Rect glyph{{r.min.x + i, r.min.y + i}, {r.max.x - i, r.max.y - i}};
            // Grouping's glyph takes the caller's foreground colour; the others keep a fixed dark
            // tone whatever fg is.
            paint_element_glyph(p, item.element_type, glyph,
                                item.element_type == ElementType::Grouping ? fg : Color::rgb(0x1e1e1e));
            return;
        }
        case T::Relationship:
            paint_relationship_line(p, item.relationship, diagonal, false, 0.6f, fg, bg);
            return;
        case T::AutoRelationship: {
            // The order matters: first the line, then a box in the background colour that blanks
            // its middle, then the question mark. With a width of 20 the box is 9 wide and the
            // text size is 8.
            p.line_segment(diagonal[0], diagonal[1], Stroke{1.3f, fg});
            const Point c{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
            const float h = 0.225f * w;
            p.rect_filled(Rect{{c.x - h, c.y - h}, {c.x + h, c.y + h}}, CornerRadii::all(3), bg);
            const TextLayout q = layout_text(p.font_metrics(), "?", 0.4f * w);
            // The text is placed by its top left corner, so half the measured size is subtracted
            // to centre it.
            p.text(Point{c.x - q.size.x / 2, c.y - q.size.y / 2}, q, fg);
            return;
        }
        case T::DmnElement:
            paint_dmn_palette_icon(p, item.dmn, r, fg);
            return;
        case T::DmnRequirement:
            paint_dmn_requirement_icon(p, item.drd, r, fg);
            return;
        case T::OrganigramElement:
            paint_organigram_element_icon(p, r, item.flag);
            return;
        case T::OrganigramLine:
            paint_org_line_pictogram(p, r, fg);
            return;
        case T::BpmnElement:
            paint_bpmn_shape(p, item.bpmn, r, fg);
            return;
        case T::BpmnFlow: {
            // index_of picks the entry, so the table must follow the order of BpmnFlowKind and
            // hold one relationship type for each of its values.
            static constexpr std::array<RelationshipType, 4> kinds = {
                RelationshipType(RelationshipKind::Triggering), RelationshipType(RelationshipKind::Flow),
                RelationshipType::make_access(AccessKind::Write), RelationshipType::make_association(false)};
            paint_bpmn_flow(p, kinds[index_of(item.bpmn_flow)], diagonal, false, 0.6f, fg, bg);
            return;
        }
        case T::ErdElement:
            paint_erd_palette_icon(p, item.flag, r);
            return;
        case T::ErdRelation: {
            // Unlike the other lines this one is level, at half the height, and runs from 12 to 88
            // percent of the width: 2.4 to 17.6 for a width of 20. The preset only changes the
            // cardinality passed along, since each of them is drawn as the same undirected
            // association.
            const float y = (r.min.y + r.max.y) / 2;
            const std::array<Point, 2> line = {Point{r.min.x + 0.12f * w, y}, Point{r.max.x - 0.12f * w, y}};
            paint_erd_relationship(p, RelationshipType::make_association(false), preset_cardinality(item.erd), line,
                                   0.55f, false, fg, bg);
            return;
        }
        default:
            // The other notations' icons join with their editors' painters.
            return;
    }
}


}  // namespace morvandel
