#pragma once
// The drag-and-drop payload types the panes hand to the canvas.

#include <cstdint>
#include <optional>
#include <vector>

#include <imgui.h>

#include "core/model/id.hpp"
#include "core/model/types.hpp"

namespace morvandel {

// One byte: the ElementType's index (the ArchiMate and RACI palettes).
inline constexpr const char* kPayloadElementKind = "element-soort";
// The Repository pane's rows: element ids, 16 bytes each.
inline constexpr const char* kPayloadElements = "elementen";
// The Views pane: one view id, 16 bytes.
inline constexpr const char* kPayloadView = "view";
// The Views pane's folder rows: one folder id, 16 bytes. Only that pane accepts it.
inline constexpr const char* kPayloadFolder = "map";
// The DMN palette's shapes: one byte, the DmnKind's index.
inline constexpr const char* kPayloadDmnKind = "dmn-vorm";

void set_element_kind_payload(ElementType kind);
void set_dmn_kind_payload(DmnKind kind);
void set_elements_payload(const std::vector<Id>& ids);
void set_view_payload(const Id& view);
void set_folder_payload(const Id& folder);

// The payload being dragged now, by type; none when another or none is held.
std::optional<ElementType> element_kind_payload();
std::optional<DmnKind> dmn_kind_payload();
std::optional<std::vector<Id>> elements_payload();
std::optional<Id> view_payload();
std::optional<Id> folder_payload();

}  // namespace morvandel
