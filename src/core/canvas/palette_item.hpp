/*
 * Describes one palette entry as a tag plus a flat set of payload fields, and groups entries under
 * a title. The factories start from a default item, then set the field that carries the kind and,
 * where it differs from the default, the tag. Fields that do not belong to the tag keep their
 * defaults and say nothing about the entry, so code that reads an item must look at the tag first.
 */
#pragma once
// An entry of a tools palette and a titled section of entries; each notation lists its own.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/model/line_kinds.hpp"
#include "core/model/types.hpp"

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
    // No factory below sets this field or `erd`; an ERD or organigram entry needs its tag and its
    // own field assigned directly.
    bool flag = false;  // ERD: table (true) or database; organigram: function (true) or department
    DmnKind dmn = DmnKind::Decision;
    DrdRequirementKind drd = DrdRequirementKind::Information;
    BpmnFlowKind bpmn_flow = BpmnFlowKind::SequenceFlow;
    ErdCardinalityPreset erd = ErdCardinalityPreset::OneToMany;

    // Leaves the tag alone because its default is already ArchiMateElement; changing that default
    // would break this factory.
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
        // Relations, flows and requirements give false. A new tag for a shape has to be added here
        // to count as an element entry.
        return tag == Tag::ArchiMateElement || tag == Tag::BpmnElement || tag == Tag::ErdElement ||
               tag == Tag::OrganigramElement || tag == Tag::DmnElement;
    }
};

struct PaletteSection {
    // A view, not a copy: the title's characters must outlive the section.
    std::string_view title;
    std::vector<PaletteItem> items;
};

}  // namespace morvandel
