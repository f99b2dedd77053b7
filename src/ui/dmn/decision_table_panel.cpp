/*
 * Draws a decision table as an editable grid with a toolbar above it and check messages and a
 * trial run below. Cell and toolbar edits go directly into the table being shown, while removing
 * or moving a rule or column is first noted as a request and carried out once the grid is
 * finished. The checks and the trial run come after that, so they describe the table as it stands
 * at the end of the frame. When the rules don't fit the clauses, the panel works on a padded copy
 * and stores it back after an edit.
 */
#include "ui/dmn/decision_table_panel.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "core/notations/dmn/decision_table_ops.hpp"
#include "core/notations/dmn/decision_table_window.hpp"
#include "core/notations/dmn/feel_cell.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

const ImVec4 kErrorColour(0.91f, 0.25f, 0.25f, 1.f);
const ImVec4 kWarningColour(0.94f, 0.60f, 0.12f, 1.f);
const ImVec4 kOutputLabelColour(32 / 255.f, 96 / 255.f, 176 / 255.f, 1.f);
constexpr float kCellWidth = 130;
constexpr float kClauseFieldWidth = 110;
constexpr float kAnnotationWidth = 140;
constexpr float kTestFieldWidth = 150;
constexpr float kGapAcross = 6;
constexpr float kGapDown = 4;
constexpr float kMaxGridHeight = 360;

void weak_text(std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ui::text(text);
    ImGui::PopStyleColor();
}

void coloured_text(std::string_view text, const ImVec4& colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ui::text(text);
    ImGui::PopStyleColor();
}

// A text drawn a second time one unit to the right: the toolkit's font has no bold face.
void strong_text(std::string_view text) {
    ui::text(text);
    // The rectangle is that of the text just submitted, so it must be read before another item
    // follows. The second copy goes straight to the draw list and takes no room in the layout.
    const ImVec2 at = ImGui::GetItemRectMin();
    ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 1, at.y), ImGui::GetColorU32(ImGuiCol_Text), text.data(),
                                        text.data() + text.size());
}

// Belongs to the item submitted just before the call. The flag lets the tooltip appear on a
// disabled button too, as "Invoer uit DRD" can be.
void hover_text(std::string_view text) {
    if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
    ImGui::BeginTooltip();
    ui::text(text);
    ImGui::EndTooltip();
}

// Counts the whole label, id suffix included, so pass the bare text, such as "×" rather than
// "×##regel-weg".
float button_width(const char* label) {
    return ImGui::CalcTextSize(label).x + 2 * ImGui::GetStyle().FramePadding.x;
}

// The x offsets of the grid's columns from its left edge, and the grid's width.
struct GridColumns {
    float number = 0;       // width of the rule number column
    float clause = 0;       // width of an input or output column
    float annotation = 0;   // width of the annotation column
    std::size_t inputs = 0;
    std::size_t outputs = 0;

    // Outputs continue the numbering of the inputs, and the annotation column follows the last
    // output. With number 100, clause 140 and two inputs, the inputs start at 106 and 252 and the
    // first output at 100 + 6 + 2 * 146 = 398.
    float input_x(std::size_t c) const { return number + kGapAcross + static_cast<float>(c) * (clause + kGapAcross); }
    float output_x(std::size_t c) const { return input_x(inputs + c); }
    float annotation_x() const { return input_x(inputs + outputs); }
    float width() const { return annotation_x() + annotation; }
};

// Whether [x, x + w] (screen) shows inside the current window's clip rectangle.
bool visible_across(float x, float w) {
    // Draw list clip rectangles are in screen coordinates, so x must be too. A column that just
    // touches the edge counts as showing.
    const ImVec2 lo = ImGui::GetWindowDrawList()->GetClipRectMin();
    const ImVec2 hi = ImGui::GetWindowDrawList()->GetClipRectMax();
    return x + w >= lo.x && x <= hi.x;
}

// The colour depends on the text as it was before this frame's typing, so a correction changes
// colour one frame later. A refused text is still stored and can be edited further.
bool cell_field(const char* id, std::string& text, float width, bool refused) {
    ImGui::SetNextItemWidth(width);
    if (refused) ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
    const bool changed = ui::input_text(id, &text);
    if (refused) ImGui::PopStyleColor();
    return changed;
}

// Two lines per clause: its label with the remove button, then its type or allowed values.
bool show_header(DecisionTable& t, const GridColumns& cols, ImVec2 origin, DecisionTableGridRequests& requests) {
    bool edited = false;
    const float line = ImGui::GetFrameHeight() + kGapDown;
    // Fields are placed at absolute positions computed from the origin, so leaving out a column
    // that is scrolled away doesn't shift the others.
    ImGui::SetCursorScreenPos(origin);
    strong_text(std::string(1, hit_policy_letter(t.hit_policy)));
    for (std::size_t c = 0; c < t.inputs.size(); ++c) {
        const float x = origin.x + cols.input_x(c);
        if (!visible_across(x, cols.clause)) continue;
        ImGui::PushID(static_cast<int>(c));
        Clause& clause = t.inputs[c];
        ImGui::SetCursorScreenPos(ImVec2(x, origin.y));
        ImGui::SetNextItemWidth(kClauseFieldWidth);
        edited |= ui::input_text_with_hint("##invoer-label", "invoer", &clause.label);
        ImGui::SameLine(0, kGapAcross);
        // Noted rather than done here: erasing the clause now would shift the indices this loop
        // and the rule rows still use.
        if (ui::button("×##invoer-weg")) requests.remove_input = c;
        hover_text("Kolom weg");
        ImGui::SetCursorScreenPos(ImVec2(x, origin.y + line));
        ImGui::SetNextItemWidth(kClauseFieldWidth);
        edited |= ui::input_text_with_hint("##type", "type", &clause.type_ref);
        ImGui::PopID();
    }
    for (std::size_t c = 0; c < t.outputs.size(); ++c) {
        const float x = origin.x + cols.output_x(c);
        if (!visible_across(x, cols.clause)) continue;
        // Output ids start after the input ids, so with two inputs the first output gets id 2 and
        // its fields don't share an id with an input column.
        ImGui::PushID(static_cast<int>(t.inputs.size() + c));
        Clause& clause = t.outputs[c];
        ImGui::SetCursorScreenPos(ImVec2(x, origin.y));
        ImGui::SetNextItemWidth(kClauseFieldWidth);
        ImGui::PushStyleColor(ImGuiCol_Text, kOutputLabelColour);
        edited |= ui::input_text_with_hint("##uitvoer-label", "uitvoer", &clause.label);
        ImGui::PopStyleColor();
        // The remove button appears from two outputs on, so the last output column can't be
        // removed from the grid.
        if (t.outputs.size() >= 2) {
            ImGui::SameLine(0, kGapAcross);
            if (ui::button("×##uitvoer-weg")) requests.remove_output = c;
            hover_text("Kolom weg");
        }
        ImGui::SetCursorScreenPos(ImVec2(x, origin.y + line));
        ImGui::SetNextItemWidth(kClauseFieldWidth);
        edited |= ui::input_text_with_hint("##waarden", "waarden, op prioriteit", &clause.allowed);
        ImGui::PopID();
    }
    ImGui::SetCursorScreenPos(ImVec2(origin.x + cols.annotation_x(), origin.y));
    ui::text("Toelichting");
    return edited;
}

// Draws one rule at the given screen position and returns whether a text in it changed. Moves and
// removal go into the requests and don't count as a change here; applying them reports that.
bool show_rule_row(DecisionTable& t, std::size_t r, const GridColumns& cols, ImVec2 origin,
                   DecisionTableGridRequests& requests) {
    bool edited = false;
    Rule& rule = t.rules[r];
    ImGui::PushID(static_cast<int>(r));
    ImGui::SetCursorScreenPos(origin);
    ui::text(std::to_string(r + 1));
    ImGui::SameLine(0, kGapAcross);
    // A disabled button can't be pressed, so r - 1 isn't requested for the first rule, where it
    // would wrap around. The last rule's "neer" is blocked likewise, as r + 1 would lie past the
    // end.
    ImGui::BeginDisabled(r == 0);
    if (ui::button("op")) requests.swap_rules = std::pair{r, r - 1};
    ImGui::EndDisabled();
    ImGui::SameLine(0, kGapAcross);
    ImGui::BeginDisabled(r + 1 == t.rules.size());
    if (ui::button("neer")) requests.swap_rules = std::pair{r, r + 1};
    ImGui::EndDisabled();

    for (std::size_t c = 0; c < rule.inputs.size(); ++c) {
        const float x = origin.x + cols.input_x(c);
        if (!visible_across(x, kCellWidth)) continue;
        ImGui::PushID(static_cast<int>(c));
        ImGui::SetCursorScreenPos(ImVec2(x, origin.y));
        // The text is parsed every frame it is in view, and one that isn't a valid input test
        // turns red. Output cells below are drawn without such a check.
        edited |= cell_field("##cel", rule.inputs[c], kCellWidth, !parse_input_cell(rule.inputs[c]).ok());
        ImGui::PopID();
    }
    for (std::size_t c = 0; c < rule.outputs.size(); ++c) {
        const float x = origin.x + cols.output_x(c);
        if (!visible_across(x, kCellWidth)) continue;
        // Offset by the number of inputs, because input and output cells share the label "##cel".
        ImGui::PushID(static_cast<int>(rule.inputs.size() + c));
        ImGui::SetCursorScreenPos(ImVec2(x, origin.y));
        edited |= cell_field("##cel", rule.outputs[c], kCellWidth, false);
        ImGui::PopID();
    }
    const float x = origin.x + cols.annotation_x();
    if (visible_across(x, cols.annotation)) {
        ImGui::SetCursorScreenPos(ImVec2(x, origin.y));
        ImGui::SetNextItemWidth(kAnnotationWidth);
        edited |= ui::input_text("##toelichting", &rule.annotation);
        ImGui::SameLine(0, kGapAcross);
        if (ui::button("×##regel-weg")) requests.remove_rule = r;
        hover_text("Regel weg");
    }
    ImGui::PopID();
    return edited;
}

// The scroll area "tabel" with the grid "beslistabel"; only the rows in view are drawn.
bool show_rules_grid(DecisionTable& t, DecisionTableGridRequests& requests) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float x_width = button_width("×");
    GridColumns cols;
    cols.inputs = t.inputs.size();
    cols.outputs = t.outputs.size();
    // Room for a four-digit rule number, the two move buttons and the gaps between them, in the
    // order the rule row lays them out.
    cols.number = ImGui::CalcTextSize("0000").x + 2 * kGapAcross + button_width("op") + button_width("neer");
    // A column must hold both a rule cell and the header's label field with its remove button. If
    // that button is 15 wide, the header needs 110 + 6 + 15 = 131, which wins over the cell's 130.
    cols.clause = std::max(kCellWidth, kClauseFieldWidth + kGapAcross + x_width);
    cols.annotation = kAnnotationWidth + kGapAcross + x_width;

    const float row = ImGui::GetFrameHeight();
    const float header = 2 * row + kGapDown;
    const float rows = static_cast<float>(t.rules.size()) * (row + kGapDown);
    // With a frame height of 19 and a vertical padding of 8, the header is 42 and ten rules take
    // 230, so the height is 42 + 4 + 230 + 16 = 292. Fourteen rules would need 384 and are capped
    // at 360 below, where the child scrolls.
    float height = header + kGapDown + rows + 2 * style.WindowPadding.y;
    // A grid wider than the pane gets a horizontal scrollbar, which would otherwise cover part of
    // the last row.
    if (cols.width() + 2 * style.WindowPadding.x > ImGui::GetContentRegionAvail().x) height += style.ScrollbarSize;

    bool edited = false;
    ImGui::BeginChild("tabel", ImVec2(0, std::min(height, kMaxGridHeight)), false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PushID("beslistabel");
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kGapAcross, kGapDown));
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    edited |= show_header(t, cols, origin, requests);
    // The header left the cursor wherever its last field was. Going back and reserving the full
    // header area as one item puts the first rule right below it, and gives the scroll area its
    // full width even when columns were skipped.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(cols.width(), header));

    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 stripe = ImGui::GetColorU32(ImGuiCol_TableRowBgAlt);
    ImGuiListClipper clipper;
    // The clipper needs the exact distance between rows: the row's dummy plus the vertical item
    // spacing pushed above. A different spacing would make rows drift from their scroll position.
    clipper.Begin(static_cast<int>(t.rules.size()), row + kGapDown);
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const ImVec2 at = ImGui::GetCursorScreenPos();
            // Filled before the row's widgets so that it lies behind them. Half a gap is added
            // above and below, so with a row of 19 the stripe is 23 high and meets its neighbours.
            if (i % 2 == 1)
                draw->AddRectFilled(ImVec2(at.x, at.y - kGapDown / 2),
                                    ImVec2(at.x + cols.width(), at.y + row + kGapDown / 2), stripe);
            edited |= show_rule_row(t, static_cast<std::size_t>(i), cols, at, requests);
            // As with the header, the row's widgets moved the cursor, and this dummy restores a
            // fixed height and width however many cells were drawn.
            ImGui::SetCursorScreenPos(at);
            ImGui::Dummy(ImVec2(cols.width(), row));
        }
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
    ImGui::EndChild();
    return edited;
}

// The toolbar row. True when the table changed; `remove` when "Tabel verwijderen" was pressed.
bool show_toolbar(DecisionTable& t, const std::vector<std::string>& input_names, bool& remove) {
    bool edited = false;
    ImGui::SetNextItemWidth(160);
    const std::string face = std::string("Hit policy: ") + hit_policy_letter(t.hit_policy);
    if (ui::begin_combo("##hitpolicy", face.c_str())) {
        for (const HitPolicyChoice& choice : kHitPolicyChoices) {
            const std::string label(choice.label);
            // Picking the entry that is already current closes the list without counting as an
            // edit.
            if (ui::selectable(label.c_str(), t.hit_policy == choice.policy) && t.hit_policy != choice.policy) {
                t.hit_policy = choice.policy;
                edited = true;
            }
        }
        ImGui::EndCombo();
    }
    // The aggregation is offered for Collect alone; switching to another policy hides the choice
    // but leaves its value in the table.
    if (t.hit_policy == HitPolicy::Collect) {
        ImGui::SameLine();
        ImGui::SetNextItemWidth(130);
        const std::string shown(aggregation_label(t.aggregation));
        if (ui::begin_combo("##aggregation", shown.c_str())) {
            for (CollectAggregation a : all_values<CollectAggregation>()) {
                const std::string label(aggregation_label(a));
                if (ui::selectable(label.c_str(), t.aggregation == a) && t.aggregation != a) {
                    t.aggregation = a;
                    edited = true;
                }
            }
            ImGui::EndCombo();
        }
    }
    ImGui::SameLine();
    if (ui::button("+ Invoer")) {
        add_input_clause(t, "Invoer");
        edited = true;
    }
    ImGui::SameLine();
    if (ui::button("+ Uitvoer")) {
        add_output_clause(t);
        edited = true;
    }
    ImGui::SameLine();
    if (ui::button("+ Regel")) {
        add_rule(t);
        edited = true;
    }
    ImGui::SameLine();
    // Worked out afresh each frame, after the buttons before it have acted. Names that already
    // have a clause are left out, and with none missing the button is disabled.
    const std::vector<std::string> missing = input_names_without_clause(t, input_names);
    ImGui::BeginDisabled(missing.empty());
    if (ui::button("Invoer uit DRD")) {
        for (const std::string& name : missing) add_input_clause(t, name);
        edited = true;
    }
    ImGui::EndDisabled();
    hover_text("Een kolom voor elke input data en decision die via een information requirement binnenkomt");
    ImGui::SameLine();
    // Just sets the flag; the table itself is left as it is and the caller gets the answer through
    // the panel's return value.
    if (ui::button("Tabel verwijderen")) remove = true;
    return edited;
}

// Lets the user enter a value per input and shows the outcome for them. It runs every frame
// without a start button, and the table is read but not changed.
void show_test_run(const DecisionTable& t, DecisionTableTestValues& test_values) {
    ImGui::Separator();
    ui::text("Uitproberen");
    // Columns may have been added or removed earlier in this frame, so the values are brought in
    // step before they are indexed by input below.
    fit_test_values(test_values, t);
    if (!t.inputs.empty() && ImGui::BeginTable("proef", 2, ImGuiTableFlags_SizingFixedFit)) {
        for (std::size_t i = 0; i < t.inputs.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ui::text(t.inputs[i].label);
            ImGui::TableNextColumn();
            ImGui::SetNextItemWidth(kTestFieldWidth);
            ui::input_text("##proefwaarde", &test_values[i]);
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    // Evaluated after the fields, so a value typed in this frame already counts in the lines
    // shown.
    const DecisionOutcome outcome = evaluate_decision_table(t, test_values);
    for (const ResultLine& line : decision_result_lines(t, outcome)) {
        switch (line.style) {
            case ResultLineStyle::Error:
                coloured_text(line.text, kErrorColour);
                break;
            case ResultLineStyle::Plain:
                ui::text(line.text);
                break;
            case ResultLineStyle::Strong:
                strong_text(line.text);
                break;
        }
    }
}

}  // namespace

// The return value says whether removal of the table was asked for, not whether it was edited;
// edits are found in the table itself. The test values belong to the caller and are kept there
// between frames.
bool show_decision_table_panel(const Id& element, DecisionTable& table, const std::vector<std::string>& input_names,
                               DecisionTableTestValues& test_values) {
    // The element's id scopes the widgets, so the panels of two elements don't share ImGui state
    // such as the focused field.
    const std::string scope = element.to_string();
    ImGui::PushID(scope.c_str());

    // Rules out of step with the clauses are shown in their padded form; the stored table
    // takes it only when this frame edits the table.
    const bool fits = rules_fit_clauses(table);
    DecisionTable padded;
    if (!fits) {
        padded = table;
        fit_rule_cells(padded);
    }
    // From here on everything works through this reference, without needing to know whether it is
    // the stored table or the padded copy.
    DecisionTable& t = fits ? table : padded;

    bool remove = false;
    bool edited = show_toolbar(t, input_names, remove);
    ImGui::Dummy(ImVec2(0, 4));
    DecisionTableGridRequests requests;
    edited |= show_rules_grid(t, requests);
    // Must follow the grid, whose loops rely on the indices staying put, and precede the checks
    // and trial run, which should see the result.
    edited |= apply_grid_requests(t, requests);

    weak_text(
        "Invoercellen zijn FEEL unary tests: - (alles), \"tekst\", 18, <18, >=65, [18..65], ]0..10[, \"a\",\"b\" "
        "of not(...)");
    for (const std::string& message : check_decision_table(t)) coloured_text(message, kWarningColour);
    show_test_run(t, test_values);

    // Comes last because t refers to the padded copy in this case; moving it away earlier would
    // leave the checks and the trial run with an emptied table. Without an edit the stored table
    // stays untouched, so merely viewing it changes nothing.
    if (!fits && edited) table = std::move(padded);
    ImGui::PopID();
    return remove;
}

}  // namespace morvandel
