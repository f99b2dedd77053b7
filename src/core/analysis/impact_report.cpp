#include "core/analysis/impact_report.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace morvandel {

std::string relation_text(const Model& model, const ImpactResult& result) {
    const Relationship* r = model.relationship(result.relationship);
    if (!r) return {};
    const std::string_view kind = display_name(r->kind);
    if (r->source == result.via) return std::string(kind) + " →";
    return "← " + std::string(kind);
}

std::string quote_csv_field(std::string_view text) {
    const bool formula =
        !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    if (!formula && text.find_first_of("\";\n\r") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    if (formula) out += '\'';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string escape_html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string format_csv_cost(double cost) {
    if (std::isnan(cost)) return "NaN";
    if (std::isinf(cost)) return cost > 0 ? "inf" : "-inf";
    char buf[400];  // the longest fixed form of a double has 309 digits before the point
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, cost, std::chars_format::fixed);
    std::string text(buf, ec == std::errc() ? end : buf);
    for (char& c : text)
        if (c == '.') c = ',';
    return text;
}

}  // namespace morvandel
