#pragma once
// The entries of the tools palette: what each selects, its label and its icon.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/paint/painter.hpp"

namespace morvandel {

struct PaletteItem {
    enum class Tag : std::uint8_t {
        ArchiMateElement,
        Relationship,
        AutoRelationship,
        BpmnElement,
        BpmnFlow,
        ErdElement,
        OrganigramElement,
        OrganigramLine,
        DmnElement,
        DmnRequirement,
        ErdRelation,
    };
    Tag tag = Tag::ArchiMateElement;
    ElementType element_type = ElementType::Resource;
    RelationshipType relationship;
    BpmnKind bpmn = BpmnKind::Pool;
    bool flag = false;  // ERD: table (true) or database; organigram: function (true) or department
    DmnKind dmn = DmnKind::Decision;
    DrdRequirementKind drd = DrdRequirementKind::Information;
    BpmnFlowKind bpmn_flow = BpmnFlowKind::SequenceFlow;
    ErdCardinalityPreset erd = ErdCardinalityPreset::OneToMany;

    static PaletteItem element(ElementType kind) {
        PaletteItem p;
        p.element_type = kind;
        return p;
    }
    static PaletteItem relation(RelationshipType kind) {
        PaletteItem p;
        p.tag = Tag::Relationship;
        p.relationship = kind;
        return p;
    }
    static PaletteItem dmn_shape(DmnKind kind) {
        PaletteItem p;
        p.tag = Tag::DmnElement;
        p.dmn = kind;
        return p;
    }
    static PaletteItem dmn_requirement(DrdRequirementKind kind) {
        PaletteItem p;
        p.tag = Tag::DmnRequirement;
        p.drd = kind;
        return p;
    }
    static PaletteItem bpmn_element(BpmnKind kind) {
        PaletteItem p;
        p.tag = Tag::BpmnElement;
        p.bpmn = kind;
        return p;
    }
    static PaletteItem bpmn_flow_item(BpmnFlowKind kind) {
        PaletteItem p;
        p.tag = Tag::BpmnFlow;
        p.bpmn_flow = kind;
        return p;
    }
    static PaletteItem auto_relationship() {
        PaletteItem p;
        p.tag = Tag::AutoRelationship;
        return p;
    }

    // Entries that can be dragged onto the canvas and double-clicked for bulk placing.
    bool is_element_entry() const {
        return tag == Tag::ArchiMateElement || tag == Tag::BpmnElement || tag == Tag::ErdElement ||
               tag == Tag::OrganigramElement || tag == Tag::DmnElement;
    }
};

// The tool the entry selects.
CanvasTool palette_item_tool(const PaletteItem& item);
// Whether a tool may act on a view of the notation: a palette's tools act only on views of
// their own notation; selecting, panning and placing an existing element fit every view.
bool tool_fits_notation(const CanvasTool& tool, Notation notation);

std::string_view palette_item_label(const PaletteItem& item);
// What a notation entry stands for in ArchiMate, shown as "ArchiMate: {}" in its hover text;
// empty for the ArchiMate entries.
std::string_view palette_item_meaning(const PaletteItem& item);

struct PaletteSection {
    std::string_view title;
    std::vector<PaletteItem> items;
};

// The ArchiMate palette's sections: the relationships, then the element kinds by layer
// (Junction is not offered).
std::vector<PaletteSection> archimate_palette_sections();
// The DMN palette's sections: the requirements, the decisions, the data and knowledge, and the
// group and annotation.
std::vector<PaletteSection> dmn_palette_sections();

// The RACI palette's sections: the activity kinds, then the performer kinds.
std::vector<PaletteSection> raci_palette_sections();

// The BPMN palette's sections: the flows, then the shapes by section.
std::vector<PaletteSection> bpmn_palette_item_sections();

// The ERD palette's sections: the relations, then the database and the table.
std::vector<PaletteSection> erd_palette_sections();


// The icon of the entry inside `r`.
void paint_palette_icon(const PaletteItem& item, const Painter& painter, const Rect& r, Color foreground,
                        Color background);

}  // namespace morvandel
