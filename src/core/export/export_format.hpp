#pragma once
// The file formats a view or the repository can be exported to.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/model/types.hpp"

namespace morvandel {

enum class ExportFormat : std::uint8_t { Png, Jpg, Svg, Pdf, Html, Ameff, Sql, BpmnXml };
template <>
struct EnumInfo<ExportFormat> {
    static constexpr std::array<std::string_view, 8> names{"Png",  "Jpg",   "Svg", "Pdf",
                                                           "Html", "Ameff", "Sql", "BpmnXml"};
    static constexpr std::string_view type_name = "ExportFormat";
};

// "PNG-afbeelding", "JPG-afbeelding", "SVG-afbeelding", "PDF-document", "HTML-pagina",
// "ArchiMate Exchange (AMEFF)", "SQL (ERD)", "BPMN 2.0 XML".
constexpr std::string_view export_format_label(ExportFormat format) {
    constexpr std::array<std::string_view, 8> labels{"PNG-afbeelding", "JPG-afbeelding",
                                                     "SVG-afbeelding", "PDF-document",
                                                     "HTML-pagina",    "ArchiMate Exchange (AMEFF)",
                                                     "SQL (ERD)",      "BPMN 2.0 XML"};
    return labels[static_cast<std::size_t>(format)];
}

}  // namespace morvandel
