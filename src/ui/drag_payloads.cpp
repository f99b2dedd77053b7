/*
 * Packs ids and enum indexes as raw bytes into ImGui's one drag-and-drop payload and unpacks them
 * on the reading side. The setters belong inside an active drag source; ImGui copies the bytes, so
 * their local buffers may end with the call. The readers only peek, without accepting the drop,
 * and give nothing when type or size does not fit.
 */
#include "ui/drag_payloads.hpp"

#include <cstring>

namespace morvandel {
namespace {

const ImGuiPayload* payload_of(const char* type) {
    const ImGuiPayload* p = ImGui::GetDragDropPayload();
    // Null both when nothing is dragged and when another type is, so callers need one test.
    return p && p->IsDataType(type) ? p : nullptr;
}

// One id of the given payload type.
std::optional<Id> id_payload(const char* type) {
    const ImGuiPayload* p = payload_of(type);
    if (!p || p->DataSize != 16) return std::nullopt;
    Id id;
    std::memcpy(id.bytes.data(), p->Data, 16);
    return id;
}

}  // namespace

void set_element_kind_payload(ElementType kind) {
    // One byte holds 0 to 255, so the enum must stay within 256 values for its index to survive
    // the cast.
    const auto v = static_cast<std::uint8_t>(index_of(kind));
    ImGui::SetDragDropPayload(kPayloadElementKind, &v, sizeof v);
}

void set_elements_payload(const std::vector<Id>& ids) {
    std::vector<std::uint8_t> bytes(ids.size() * 16);
    for (std::size_t i = 0; i < ids.size(); ++i) std::memcpy(bytes.data() + i * 16, ids[i].bytes.data(), 16);
    ImGui::SetDragDropPayload(kPayloadElements, bytes.data(), bytes.size());
}

void set_view_payload(const Id& view) { ImGui::SetDragDropPayload(kPayloadView, view.bytes.data(), 16); }

void set_folder_payload(const Id& folder) { ImGui::SetDragDropPayload(kPayloadFolder, folder.bytes.data(), 16); }

std::optional<ElementType> element_kind_payload() {
    const ImGuiPayload* p = payload_of(kPayloadElementKind);
    if (!p || p->DataSize != 1) return std::nullopt;
    const auto i = *static_cast<const std::uint8_t*>(p->Data);
    const auto kinds = all_values<ElementType>();
    // Keeps a byte past the last value from reading outside kinds. The order of all_values must
    // match index_of in the setter.
    if (i >= kinds.size()) return std::nullopt;
    return kinds[i];
}

void set_dmn_kind_payload(DmnKind kind) {
    const auto v = static_cast<std::uint8_t>(index_of(kind));
    ImGui::SetDragDropPayload(kPayloadDmnKind, &v, sizeof v);
}

std::optional<DmnKind> dmn_kind_payload() {
    const ImGuiPayload* p = payload_of(kPayloadDmnKind);
    if (!p || p->DataSize != 1) return std::nullopt;
    const auto i = *static_cast<const std::uint8_t*>(p->Data);
    const auto kinds = all_values<DmnKind>();
    if (i >= kinds.size()) return std::nullopt;
    return kinds[i];
}

std::optional<std::vector<Id>> elements_payload() {
    const ImGuiPayload* p = payload_of(kPayloadElements);
    // Only whole ids pass: 48 bytes give three ids, 40 bytes are refused.
    if (!p || p->DataSize % 16 != 0) return std::nullopt;
    std::vector<Id> ids(static_cast<std::size_t>(p->DataSize) / 16);
    for (std::size_t i = 0; i < ids.size(); ++i)
        std::memcpy(ids[i].bytes.data(), static_cast<const std::uint8_t*>(p->Data) + i * 16, 16);
    return ids;
}

std::optional<Id> view_payload() { return id_payload(kPayloadView); }

std::optional<Id> folder_payload() { return id_payload(kPayloadFolder); }

}  // namespace morvandel
