/*
 * Describes the BPMN kinds in two tables and puts new shapes from the palette into a view. One
 * table holds names and ArchiMate meanings, the other the section, element type, default name and
 * size; lookups index both by the kind, so their rows must stay in enum order. The palette and the
 * kinds offered for an element type are derived from the second table on each call. Placement
 * reads that table too, then creates either a note or an element with its node. A separate switch
 * maps an element type back to a kind.
 */
#include "core/notations/bpmn/bpmn_shapes.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/canvas/placing.hpp"
#include "core/notations/bpmn/bpmn_layout.hpp"
#include "core/notations/bpmn/bpmn_nesting.hpp"

namespace morvandel {

namespace {

struct NameMeaning {
    std::string_view name;
    std::string_view meaning;
};

constexpr std::string_view kTask = "Process; toegewezen aan de Role of Actor eromheen";
constexpr std::string_view kAutomated = "Process; toe te wijzen aan een Application Component";
constexpr std::string_view kEvent = "Event; triggering naar of vanuit een Process";
constexpr std::string_view kGroup = "Grouping; aggregation van wat erin staat";
constexpr std::string_view kAnnotation = "Notitie in de view (niet in de repository)";

// In BpmnKind order.
constexpr std::array<NameMeaning, 20> kBpmn = {{
    {"Pool", "Business Actor; toegewezen aan de processen erin"},
    {"Lane", "Role; toegewezen aan de activiteiten erin"},
    {"Task", kTask},
    {"User task", kTask},
    {"Manual task", kTask},
    {"Service task", kAutomated},
    {"Script task", kAutomated},
    {"Sub-process", "Process; composition van de activiteiten erin"},
    {"Call activity", "Process (hergebruik): geef hem de naam van een bestaand proces"},
    {"Start event", kEvent},
    {"Intermediate event", kEvent},
    {"End event", kEvent},
    {"Exclusive gateway (XOR)", "Or-junction"},
    {"Parallel gateway (AND)", "And-junction"},
    {"Inclusive gateway (OR)", "Or-junction"},
    {"Data object", "Business Object; access (read/write)"},
    {"Data store", "Data Object; access"},
    {"Message", "Business Object; associatie met de message flow"},
    {"Group", kGroup},
    {"Text annotation", kAnnotation},
}};


using E = ElementType;

// bpmn_palette_sections compares these titles to decide where a section ends, so rows of one
// section share a constant.
constexpr std::string_view kParticipants = "Deelnemers";
constexpr std::string_view kActivities = "Activiteiten";
constexpr std::string_view kEvents = "Events";
constexpr std::string_view kGateways = "Gateways";
constexpr std::string_view kData = "Data";
constexpr std::string_view kOther = "Overig";

// In BpmnKind order, which is also the palette order.
const std::array<BpmnKindInfo, 20> kKinds = {{
    {kParticipants, E::BusinessActor, "Deelnemer", 640, 220},
    {kParticipants, E::Role, "Rol", 600, 110},
    {kActivities, E::Process, "Taak", 120, 70},
    {kActivities, E::Process, "Taak", 120, 70},
    {kActivities, E::Process, "Taak", 120, 70},
    {kActivities, E::Process, "Taak", 120, 70},
    {kActivities, E::Process, "Taak", 120, 70},
    {kActivities, E::Process, "Subproces", 220, 140},
    {kActivities, E::Process, "Proces", 120, 70},
    {kEvents, E::Event, "", 40, 40},
    {kEvents, E::Event, "", 40, 40},
    {kEvents, E::Event, "", 40, 40},
    {kGateways, E::Junction, "", 50, 50},
    {kGateways, E::Junction, "", 50, 50},
    {kGateways, E::Junction, "", 50, 50},
    {kData, E::BusinessObject, "Gegevens", 40, 52},
    {kData, E::DataObject, "Gegevensopslag", 54, 50},
    {kData, E::BusinessObject, "Bericht", 46, 32},
    {kOther, E::Grouping, "Groep", 240, 160},
    {kOther, std::nullopt, "Toelichting", 140, 50},
}};

// Edges count as part of a rectangle, so two that merely touch overlap: one ending at y 220 and
// one starting at y 220 give true when their x ranges meet.
bool overlaps(const Rect& a, const Rect& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

}  // namespace

const BpmnKindInfo& bpmn_kind_info(BpmnKind kind) { return kKinds[index_of(kind)]; }

std::string_view bpmn_kind_label(BpmnKind kind) { return bpmn_shape_name(kind); }

// Opens a section whenever the title differs from the previous kind's, so the kinds of one section
// must stand next to each other in the table. A title that came back later would start a second
// section under the same name.
std::vector<BpmnPaletteSection> bpmn_palette_sections() {
    std::vector<BpmnPaletteSection> out;
    for (BpmnKind kind : all_values<BpmnKind>()) {
        const std::string_view title = bpmn_kind_info(kind).section;
        if (out.empty() || out.back().title != title) out.push_back({title, {}});
        out.back().kinds.push_back(kind);
    }
    return out;
}

// An annotation has no element type, and an empty optional never equals a value, so it drops out
// here without a test of its own. Process gives seven kinds, from the plain task to the call
// activity.
std::vector<BpmnKind> bpmn_kinds_of_element_type(ElementType type) {
    std::vector<BpmnKind> out;
    for (const BpmnPaletteSection& section : bpmn_palette_sections())
        for (BpmnKind kind : section.kinds)
            if (bpmn_kind_info(kind).element_type == type) out.push_back(kind);
    return out;
}

std::optional<bool> bpmn_gateway_or_junction(BpmnKind kind) {
    switch (kind) {
        case BpmnKind::ExclusiveGateway:
        case BpmnKind::InclusiveGateway:
            return true;
        case BpmnKind::ParallelGateway:
            return false;
        default:
            return std::nullopt;
    }
}

void place_bpmn_element(CanvasState& state, Model& model, Diagram& view, BpmnKind kind,
                        const std::vector<Id>& kept, Point point) {
    // Closes a rename still in progress first, because the last step of this function overwrites
    // state.rename.
    state.commit_rename(model);
    const BpmnKindInfo& info = bpmn_kind_info(kind);
    Rect rect = placement_rect(point, info.width, info.height, state.snap_to_grid);

    if (kind == BpmnKind::Pool) {
        std::vector<Rect> pools;
        for (const Id& id : ids_of_top_level_pools(view.nodes))
            if (const Node* n = view.node(id)) pools.push_back(n->rect);
        if (!pools.empty()) {
            // The new pool takes the largest width found, not that of the first pool: beside pools
            // 640 and 900 wide it becomes 900 wide.
            float widest = 0;
            for (const Rect& r : pools) widest = std::max(widest, r.width());
            rect.min.x = pools.front().min.x;
            rect.max.x = rect.min.x + widest;
            // Tested after the x range has changed, since the widened pool can meet pools the
            // default rectangle would have missed.
            const bool overlap = std::any_of(pools.begin(), pools.end(), [&](const Rect& r) { return overlaps(r, rect); });
            if (overlap) {
                // Goes below the lowest of the pools, not just below the one it hit. With pools
                // ending at y 220 and 500, the new top is 500 + kPoolGap even when only the first
                // was overlapped.
                float lowest = pools.front().max.y;
                for (const Rect& r : pools) lowest = std::max(lowest, r.max.y);
                // Read before min.y moves, because height() depends on both edges.
                const float h = rect.height();
                rect.min.y = lowest + kPoolGap;
                rect.max.y = rect.min.y + h;
            }
        }
    }

    // A kind without an element type becomes a note and returns here, so the model gains no
    // element and no rename is opened.
    if (!info.element_type) {
        view.notes.push_back(Note{rect, std::string(info.default_name)});
        state.select(SelectionKind::note(view.notes.size() - 1));
        state.status = "Pas de tekst van de notitie aan in Eigenschappen";
        return;
    }

    // Looked up before the new node joins the view; afterwards the new node itself could be the
    // topmost one at this point.
    const std::optional<Id> under = view.topmost_node_at({}, point);
    const std::string name(info.default_name);
    const Id id = model.add_element(*info.element_type, name);
    // Kinds that are not gateways store false, the same value as a parallel gateway.
    model.element_mut(id)->or_junction = bpmn_gateway_or_junction(kind).value_or(false);
    Node node;
    node.element = id;
    node.rect = rect;
    node.bpmn = kind;
    view.nodes.push_back(std::move(node));
    // Nesting gets only the id, so the node must already be in view.nodes. The ancestors grow
    // after it, once the node has its place among them.
    state.status = nest_bpmn_node(model, view, id, under, kept);
    view.grow_ancestors(id);
    state.select(SelectionKind::element(id));
    state.rename = InlineRename{id, name, name, std::nullopt, true, 0};
}

std::string_view bpmn_shape_name(BpmnKind kind) { return kBpmn[index_of(kind)].name; }
std::string_view bpmn_shape_meaning(BpmnKind kind) { return kBpmn[index_of(kind)].meaning; }

// The sizes repeat those in kKinds and the choice of kind repeats default_kind in the XML writer,
// so a change to one belongs in the others as well.
std::optional<NotationShape> bpmn_shape_for(ElementType kind) {
    using E = ElementType;
    switch (kind) {
        case E::Process:
            return NotationShape{120, 70, BpmnKind::Task, {}};
        case E::Event:
            return NotationShape{40, 40, BpmnKind::IntermediateEvent, {}};
        case E::Role:
            return NotationShape{600, 110, BpmnKind::Lane, {}};
        case E::Grouping:
            return NotationShape{240, 160, BpmnKind::Group, {}};
        case E::BusinessActor:
            return NotationShape{640, 220, BpmnKind::Pool, {}};
        case E::BusinessObject:
            return NotationShape{40, 52, BpmnKind::DataObject, {}};
        case E::DataObject:
        case E::Artifact:
            return NotationShape{54, 50, BpmnKind::DataStore, {}};
        case E::Junction:
            return NotationShape{50, 50, BpmnKind::ExclusiveGateway, {}};
        default:
            return std::nullopt;
    }
}

}  // namespace morvandel
