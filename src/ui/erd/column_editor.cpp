/*
 * Draws the editor rows of a table's columns and the SQL buttons, in ImGui's immediate mode. Name,
 * type, flags and reference are written straight into the column, while moves, deletion and newly
 * chosen references are only recorded in the requests, for the caller to carry out after its loop
 * over the columns. A typed type passes a check inside the text field's callback and once more
 * after the field, and a refusal ends up in the status text.
 */
#include "ui/erd/column_editor.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "core/notations/erd/sql_ddl.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kFrameMargin = 6;

// Carries the former text into the field's callback and the refusal back out. It does not own the
// former text, which must outlive the field's call.
struct TypeEdit {
    const std::string* before;
    std::optional<std::string> refusal;
};

// Puts the former text back when an edit would make the type refused.
int refuse_type_edit(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
    auto* edit = static_cast<TypeEdit*>(data->UserData);
    auto refusal = column_type_refusal(std::string_view(data->Buf, static_cast<std::size_t>(data->BufTextLen)));
    if (!refusal) return 0;
    // DeleteChars and InsertChars keep ImGui's own length and cursor in step with the buffer,
    // which writing to Buf directly would not. If "TEXT" becomes "TEXT;", the whole buffer is
    // cleared and "TEXT" put back.
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, edit->before->c_str(), edit->before->c_str() + edit->before->size());
    edit->refusal = std::move(refusal);
    return 0;
}

bool text_field(const char* id, const char* hint, float width, std::string& text, ImGuiInputTextCallback callback = nullptr,
                void* user_data = nullptr) {
    ImGui::SetNextItemWidth(width);
    // The edit flag goes along only with a callback, since ImGui expects one whenever the flag is
    // set.
    const bool changed = ImGui::InputTextWithHint(id, hint, &text, callback ? ImGuiInputTextFlags_CallbackEdit : 0,
                                                  callback, user_data);
    if (changed) ui::end_at_first_nul(text);
    ui::record_last_item(WidgetKind::InputText, hint);
    return changed;
}

}  // namespace

const std::vector<std::string>& column_type_choices() {
    static const std::vector<std::string> types = {"INTEGER", "BIGINT",    "VARCHAR(100)", "VARCHAR(255)",
                                                   "TEXT",    "BOOLEAN",   "DATE",         "TIMESTAMP",
                                                   "DECIMAL(10,2)", "UUID"};
    return types;
}

void show_column_type_menu(std::string& type) {
    for (const std::string& t : column_type_choices())
        if (ui::button(t.c_str())) {
            type = t;
            // Works on the popup being drawn, so this menu has to be called between BeginPopup and
            // EndPopup.
            ImGui::CloseCurrentPopup();
        }
}

void show_column_rows(Column& column, std::size_t index, std::size_t count,
                      const std::vector<std::pair<Id, std::string>>& choices, ColumnEditRequests& requests,
                      std::optional<std::string>& status) {
    // Kept to tell, further down, a newly chosen table from one that was already referenced.
    const std::optional<Id> referenced_before = column.references;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The contents start inside the margin; the frame itself can only be drawn once the group's
    // size is known.
    ImGui::SetCursorScreenPos(ImVec2(start.x + kFrameMargin, start.y + kFrameMargin));
    ImGui::BeginGroup();

    text_field("##naam", "naam", 110, column.name);
    ImGui::SameLine();
    // A copy, because the field edits column.data_type in place.
    const std::string before = column.data_type;
    TypeEdit edit{&before, std::nullopt};
    text_field("##type", "type", 90, column.data_type, refuse_type_edit, &edit);
    // The field never hands a refused type over; should one arrive all the same, it is undone.
    if (auto refusal = column_type_refusal(column.data_type)) {
        column.data_type = before;
        edit.refusal = std::move(refusal);
    }
    // Status is touched only on a refusal, so an earlier message stays when the type is fine.
    if (edit.refusal) status = std::move(edit.refusal);
    ImGui::SameLine();
    // The popup's id depends on the ID stack, so the caller must push a different id for each
    // column, or the columns would share one menu.
    if (ui::button("▾")) ImGui::OpenPopup("kolomtypes");
    if (ImGui::BeginPopup("kolomtypes")) {
        show_column_type_menu(column.data_type);
        ImGui::EndPopup();
    }

    ui::checkbox("PK", &column.primary_key);
    if (ImGui::IsItemHovered()) show_hover_text("Primary key");
    ImGui::SameLine();
    ui::checkbox("Verplicht", &column.not_null);
    if (ImGui::IsItemHovered()) show_hover_text("NOT NULL");
    ImGui::SameLine();
    ui::checkbox("Uniek", &column.unique);

    // Stays "(geen)" also when the referenced id is not among the choices.
    std::string face = "(geen)";
    for (const auto& [id, name] : choices)
        if (column.references == id) {
            face = name;
            break;
        }
    if (ui::begin_combo("FK naar", face.c_str())) {
        if (ui::selectable("(geen)", !column.references)) column.references.reset();
        for (std::size_t i = 0; i < choices.size(); ++i) {
            // Tables may share a name; the index keeps their widget ids apart.
            ImGui::PushID(static_cast<int>(i));
            if (ui::selectable_text(choices[i].second, column.references == choices[i].first))
                column.references = choices[i].first;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    // Clearing the reference or picking the same table again asks for nothing.
    if (column.references && column.references != referenced_before) requests.references.push_back(*column.references);

    // The buttons only note the index, because the caller is still walking the columns. There is
    // one slot, so a later request in the same frame replaces an earlier one.
    ImGui::BeginDisabled(index == 0);
    if (ui::button("↑")) requests.action = ColumnAction{ColumnActionKind::MoveUp, index};
    ImGui::EndDisabled();
    ImGui::SameLine();
    // Written as index + 1 so that a count of zero cannot wrap around.
    ImGui::BeginDisabled(index + 1 >= count);
    if (ui::button("↓")) requests.action = ColumnAction{ColumnActionKind::MoveDown, index};
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ui::button("Verwijderen")) requests.action = ColumnAction{ColumnActionKind::Delete, index};

    ImGui::EndGroup();
    const ImVec2 max = ImGui::GetItemRectMax();
    const ImVec2 frame_max(max.x + kFrameMargin, max.y + kFrameMargin);
    ImGui::GetWindowDrawList()->AddRect(start, frame_max, ImGui::GetColorU32(ImGuiCol_Border), 3);
    // Going back to the start and claiming the whole frame as one item places the next row below
    // the border. With start (10, 20) and contents ending at (300, 110), the frame ends at (306,
    // 116) and the item measures 296 by 96.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(frame_max.x - start.x, frame_max.y - start.y));
}

void show_table_button_row(std::vector<Column>& columns, bool& copy_requested) {
    if (ui::button("+ Kolom")) {
        if (columns.empty()) {
            columns.push_back(Column::new_key_column());
        } else {
            Column c;
            // The number is the new column's position: with two columns present it becomes
            // "kolom3".
            c.name = "kolom" + std::to_string(columns.size() + 1);
            c.data_type = "VARCHAR(100)";
            columns.push_back(std::move(c));
        }
    }
    ImGui::SameLine();
    if (ui::button("SQL kopiëren")) copy_requested = true;
    if (ImGui::IsItemHovered()) show_hover_text("CREATE TABLE-statement van deze tabel");
}

DatabaseSqlRequest show_database_sql_buttons() {
    DatabaseSqlRequest request = DatabaseSqlRequest::None;
    if (ui::button("SQL kopiëren")) request = DatabaseSqlRequest::Copy;
    ImGui::SameLine();
    if (ui::button("SQL opslaan…")) request = DatabaseSqlRequest::Save;
    return request;
}

}  // namespace morvandel
