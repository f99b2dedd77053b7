#pragma once
// The entries of the tools palette: what each selects, its label and its icon.

#include <cstdint>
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
        ErdElement,
        OrganigramElement,
        OrganigramLine,
        DmnElement,
        ErdRelation,
    };
    Tag tag = Tag::ArchiMateElement;
    ElementType element_type = ElementType::Resource;
    RelationshipType relationship;
    BpmnKind bpmn = BpmnKind::Pool;
    bool flag = false;  // ERD: table (true) or database; organigram: function (true) or department
    DmnKind dmn = DmnKind::Decision;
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

std::string_view palette_item_label(const PaletteItem& item);

struct PaletteSection {
    std::string_view title;
    std::vector<PaletteItem> items;
};

// The ArchiMate palette's sections: the relationships, then the element kinds by layer
// (Junction is not offered).
std::vector<PaletteSection> archimate_palette_sections();

// The ERD palette's sections: the relations, then the database and the table.
std::vector<PaletteSection> erd_palette_sections();

// What a notation entry stands for in ArchiMate (the tooltip's "ArchiMate: {}"); empty for the
// ArchiMate entries.
std::string_view palette_item_meaning(const PaletteItem& item);

// The icon of the entry inside `r`.
void paint_palette_icon(const PaletteItem& item, const Painter& painter, const Rect& r, Color foreground,
                        Color background);

}  // namespace morvandel
