#pragma once
// The canvas and interaction part of the application state: selection, status text, pan and
// zoom, the current tool and the states of drags, renames and the relationship chooser. One
// plain record, handed to the canvas, the panes and the notation editors as one block.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/canvas/canvas_item.hpp"
#include "core/canvas/canvas_lists.hpp"
#include "core/model/geometry.hpp"
#include "core/model/id.hpp"
#include "core/model/line_kinds.hpp"
#include "core/model/types.hpp"

namespace morvandel {

class Diagram;
class Model;
struct ViewName;

inline constexpr float kMinZoom = 0.2f;
inline constexpr float kMaxZoom = 4.0f;

// The single selected item: a node by its element, a connection by its relationship, a view
// reference or a note by its position in the current view's list.
struct SelectionKind {
    enum class Tag : std::uint8_t { Element, Relationship, ViewRef, Note };
    Tag tag = Tag::Element;
    Id id;                  // Element, Relationship
    std::size_t index = 0;  // ViewRef, Note

    static SelectionKind element(Id id) { return {Tag::Element, id, 0}; }
    static SelectionKind relationship(Id id) { return {Tag::Relationship, id, 0}; }
    static SelectionKind view_ref(std::size_t index) { return {Tag::ViewRef, Id{}, index}; }
    static SelectionKind note(std::size_t index) { return {Tag::Note, Id{}, index}; }

    friend bool operator==(const SelectionKind& a, const SelectionKind& b) {
        if (a.tag != b.tag) return false;
        return (a.tag == Tag::Element || a.tag == Tag::Relationship) ? a.id == b.id : a.index == b.index;
    }
};

// The canvas tool with its payload: the generic tools, and those of each notation's palette
// with the payload that notation defines.
struct CanvasTool {
    enum class Tag : std::uint8_t {
        Select,
        Pan,
        PlaceElement,   // element_type
        PlaceExisting,  // element
        Connect,        // relationship
        ConnectChoose,
        PlaceBpmn,        // bpmn
        ConnectBpmn,      // bpmn_flow
        PlaceErd,         // flag: table (true) or database (false)
        PlaceOrganigram,  // flag: function (true) or department (false)
        ConnectOrganigram,
        PlaceDmn,    // dmn
        ConnectDmn,  // drd
        ConnectErd,  // erd
    };
    Tag tag = Tag::Select;
    ElementType element_type = ElementType::Resource;
    Id element;
    RelationshipType relationship;
    BpmnKind bpmn = BpmnKind::Pool;
    bool flag = false;
    DmnKind dmn = DmnKind::Decision;
    DrdRequirementKind drd = DrdRequirementKind::Information;
    BpmnFlowKind bpmn_flow = BpmnFlowKind::SequenceFlow;
    ErdCardinalityPreset erd = ErdCardinalityPreset::OneToMany;

    static CanvasTool select() { return {}; }
    static CanvasTool of(Tag tag) {
        CanvasTool t;
        t.tag = tag;
        return t;
    }

    friend bool operator==(const CanvasTool& a, const CanvasTool& b) {
        if (a.tag != b.tag) return false;
        switch (a.tag) {
            case Tag::PlaceElement:
                return a.element_type == b.element_type;
            case Tag::PlaceExisting:
                return a.element == b.element;
            case Tag::Connect:
                return a.relationship == b.relationship;
            case Tag::PlaceBpmn:
                return a.bpmn == b.bpmn;
            case Tag::ConnectBpmn:
                return a.bpmn_flow == b.bpmn_flow;
            case Tag::PlaceErd:
            case Tag::PlaceOrganigram:
                return a.flag == b.flag;
            case Tag::PlaceDmn:
                return a.dmn == b.dmn;
            case Tag::ConnectDmn:
                return a.drd == b.drd;
            case Tag::ConnectErd:
                return a.erd == b.erd;
            default:
                return true;
        }
    }
};

struct InlineRename {
    Id element;
    std::string text;
    std::string start_text;
    std::optional<std::size_t> highlighted;
    bool select_all = false;
    std::uint8_t focus_frames = 0;
};

struct ViewNameRename {
    Id view;
    std::string text;
    std::uint8_t focus_frames = 0;
};

struct RelationshipChooser {
    std::vector<RelationshipType> kinds;
    Id source;
    Id target;
    Point position;  // screen
    std::uint8_t frames = 0;
};

// What is selected, as three lists.
struct SelectionLists {
    std::vector<Id> elements;
    std::vector<std::size_t> notes;
    std::vector<std::size_t> view_refs;
    friend bool operator==(const SelectionLists&, const SelectionLists&) = default;
};

// The empty rectangle: min at +infinity, max at -infinity.
inline Rect empty_rect() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return Rect{{inf, inf}, {-inf, -inf}};
}

struct CanvasState {
    std::optional<SelectionKind> selection;
    std::vector<Id> extra_selected;
    std::optional<std::string> status;  // none shows the current tool's hint
    Point pan{40.0f, 40.0f};            // screen points
    float zoom = 1.0f;                  // within [kMinZoom, kMaxZoom]
    bool snap_to_grid = true;
    Routing default_routing = Routing::Straight;
    CanvasTool tool;
    bool bulk = false;
    Rect canvas_rect = empty_rect();  // screen, of the latest frame
    // The document's revision as its owner counts it, set before each frame (none: unknown, so
    // the lists below are made every frame), and the lists of the latest frame.
    std::optional<std::uint64_t> document_revision;
    CanvasDocumentLists lists;
    std::optional<Rect> drag_origin;  // view units
    Point drag_accum;                 // view units
    std::optional<std::pair<Point, Point>> rubber_band;
    bool connect_drag = false;
    Id connect_source;  // meaningful only while connect_drag
    std::optional<std::size_t> bend_drag;
    std::optional<InlineRename> rename;
    std::optional<ViewNameRename> view_rename;
    std::optional<RelationshipChooser> chooser;
    std::optional<std::vector<Id>> highlight;
    std::optional<Id> open_view_request;
    std::optional<Id> impact_request;
    // The connection whose bendpoint `bend_drag` moves; meaningful only while `bend_drag`.
    Id bend_drag_connection;
    // The pointer press in progress on the canvas and the item it belongs to.
    std::optional<CanvasPress> press;
    // The item whose context menu is open.
    std::optional<CanvasItem> context_menu;

    void clear_selection() {
        selection.reset();
        extra_selected.clear();
    }
    // Selects one item alone.
    void select(SelectionKind kind) {
        selection = kind;
        extra_selected.clear();
    }

    // --- Selection and rename operations.

    // Selects every node of the view (in draw order); closes a rename without applying it.
    void select_all(const Diagram& view);
    SelectionLists selected_items() const;
    // Makes the lists the selection, with the Select tool, and pans to show them when they
    // lie outside the canvas of the latest frame. Closes a rename without applying it.
    void select_and_reveal(const SelectionLists& items, const Diagram& view);
    // Pans so that the view point lies at the centre of the canvas of the latest frame; the
    // zoom stays. Nothing changes before the canvas has been drawn or for a non-finite point.
    void centre_on(Point view_point);
    // Opens the rename of the selected element, or of the view a selected view reference
    // opens; false when none could be opened or one is already open.
    bool start_rename(const Model& model, const Diagram& view, std::span<const ViewName> view_names);
    // Closes a pending element rename and applies its trimmed text when that is not empty.
    void commit_rename(Model& model);

    // Takes the selection off the view; the repository keeps its elements and relationships,
    // except an organigram line, which is deleted unless `kept` holds it.
    void remove_selection_from_view(Model& model, Diagram& view, const std::vector<Id>& kept);
};

// The union rectangle of the listed items that exist in the view; none when none does.
std::optional<Rect> selection_bounds(const SelectionLists& items, const Diagram& view);

}  // namespace morvandel
