#pragma once
// RACI matrices: which nodes of a RACI view are its rows (activities) and columns
// (performers) and in which order, the geometry written into those nodes, and the letter of
// each cell, which lives on the relationships from the performer to the activity. Shared by
// the RACI view editor, the RACI-matrix window and the CSV export.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/geometry.hpp"
#include "core/model/id.hpp"
#include "core/model/model.hpp"
#include "core/paint/color.hpp"
#include "core/result.hpp"

namespace morvandel {

// View geometry of a RACI view (the same in screen points in the editor).
inline constexpr float kRaciHeaderWidth = 220;   // the column of row headers
inline constexpr float kRaciHeaderHeight = 150;  // the row of column headers
inline constexpr float kRaciRowHeight = 28;
inline constexpr float kRaciColumnWidth = 40;

// Processes and Functions are rows; Business Actors and Roles are columns.
bool is_raci_activity_kind(ElementType kind);
bool is_raci_performer_kind(ElementType kind);
inline bool is_raci_kind(ElementType kind) {
    return is_raci_activity_kind(kind) || is_raci_performer_kind(kind);
}

// "R", "A", "C", "I".
std::string_view raci_letter_text(RaciRole role);
// R #3A9A4A, A #C83C3C, C #3C78C8, I #888888, all opaque.
Color raci_role_color(RaciRole role);

// The state of one cell: empty, an explicit letter, or an Assignment without a letter that
// counts as R.
struct RaciCell {
    enum class Tag : std::uint8_t { Empty, Letter, ImplicitResponsible };
    Tag tag = Tag::Empty;
    RaciRole role = RaciRole::Responsible;  // meaningful for Letter only

    static RaciCell empty() { return {}; }
    static RaciCell letter(RaciRole r) { return {Tag::Letter, r}; }
    static RaciCell implicit_responsible() { return {Tag::ImplicitResponsible, RaciRole::Responsible}; }
    // The letter the cell shows: its own, R for an implicit R, none when empty.
    std::optional<RaciRole> shown() const {
        if (tag == Tag::Empty) return std::nullopt;
        return tag == Tag::Letter ? role : RaciRole::Responsible;
    }
    friend bool operator==(const RaciCell& a, const RaciCell& b) {
        return a.tag == b.tag && (a.tag != Tag::Letter || a.role == b.role);
    }
};

// A cell's letter set (none: cleared), as the editors ask for it.
struct RaciLetterChange {
    Id performer;
    Id activity;
    std::optional<RaciRole> role;
};

// The rows (activities in the order of their nodes' top edges) and the columns (performers in
// the order of their nodes' left edges) of a view; nodes of missing elements and of other
// kinds are passed over. Equal edges keep the node order.
struct RaciAxes {
    std::vector<Id> rows;
    std::vector<Id> columns;
};
RaciAxes raci_view_axes(const Model& model, const Diagram& view);

// Makes the element a row or column of the view at `index` (none: at the end), moving it when
// it is there already, and lays the view out. Fails, changing nothing, for a missing element
// or an element of another kind.
Result<void> add_to_raci_view(const Model& model, Diagram& view, const Id& element,
                              std::optional<std::size_t> index);
// Takes the element's nodes out of the view and lays the rest out; never fails. The
// repository and the view's connections stay as they are.
void remove_from_raci_view(const Model& model, Diagram& view, const Id& element);
// Writes the rectangles of the axes into their nodes.
void lay_out_raci_view(Diagram& view, const RaciAxes& axes);

// The cell of a performer and an activity: the first relationship from the performer to the
// activity that carries a letter, else an Assignment between them as R, else empty.
// Relationships from the activity to the performer never count. Scans the relationships.
RaciCell raci_cell_state(const Model& model, const Id& performer, const Id& activity);

// The cells of every pair that has one, found in one pass over the relationships; a lookup
// then answers what raci_cell_state answers, without a scan. Good until the model changes.
class RaciCellIndex {
public:
    explicit RaciCellIndex(const Model& model);
    RaciCell cell(const Id& performer, const Id& activity) const;

private:
    struct Pair {
        Id performer;
        Id activity;
        friend bool operator==(const Pair&, const Pair&) = default;
    };
    struct PairHash {
        std::size_t operator()(const Pair& p) const noexcept {
            return IdHash{}(p.performer) * 31u ^ IdHash {}(p.activity);
        }
    };
    std::unordered_map<Pair, RaciCell, PairHash> cells_;
};

// The letters of the non-empty cells of an activity's row over the performers, in performer
// order (an implicit R gives R).
std::vector<RaciRole> raci_letter(const Model& model, const Id& activity, std::span<const Id> performers);
std::vector<RaciRole> raci_letter(const RaciCellIndex& cells, const Id& activity,
                                  std::span<const Id> performers);

// "geen A" or "meer dan één A", then "geen R", over the given performers.
std::vector<std::string> raci_row_remarks(const Model& model, const Id& activity,
                                          std::span<const Id> performers);
std::vector<std::string> raci_row_remarks(const RaciCellIndex& cells, const Id& activity,
                                          std::span<const Id> performers);
// The remarks joined by ", ".
std::string join_raci_remarks(const std::vector<std::string>& remarks);

// The letter a left click sets: empty and an implicit R give R, then A, C, I, and after I none.
std::optional<RaciRole> next_raci_letter(const RaciCell& cell);

// Where an element of the kind dropped at the pointer goes: for an activity the rows area and
// row rectangles, otherwise the columns area and column rectangles (screen coordinates). None
// outside the area (edges inside); else the number of rectangles whose centre lies strictly
// before the pointer.
std::optional<std::size_t> raci_drop_index(ElementType kind, Point pointer, const Rect& rows_area,
                                           std::span<const Rect> row_rects, const Rect& columns_area,
                                           std::span<const Rect> column_rects);

// The rows kept by the RACI-matrix window: the element exists, its lower-cased name holds the
// lower-cased filter (empty matches all) and, with `only_filled`, one of the shown columns has
// a non-empty cell with it.
std::vector<Id> filter_raci_rows_by_name(std::span<const Id> rows, std::string_view lower_filter,
                                         bool only_filled, std::span<const Id> columns, const Model& model,
                                         const RaciCellIndex& cells);

// The rows and columns of the RACI-matrix window: every Business Actor then every Role (by
// lower-cased name, then id), less the hidden kinds; every Process then every Function,
// filtered.
struct RaciMatrixAxes {
    std::vector<Id> rows;
    std::vector<Id> columns;
};
RaciMatrixAxes raci_matrix_axes(const Model& model, const RaciCellIndex& cells, std::string_view filter,
                                bool hide_actors, bool hide_roles, bool only_filled);

}  // namespace morvandel
