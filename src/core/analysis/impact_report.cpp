/*
 * Turns the walk results of one element into two exports, a text for spreadsheets and a single
 * HTML page. Both derive the summary of a section from that section's own results, so a filtered
 * section gets filtered totals. Results refer to elements by id, so each row looks its element up
 * in the model and is left out when that fails, while the element count above the rows still
 * includes it. Names, owners and relation texts pass through the escaping of their format on the
 * way out.
 */
#include "core/analysis/impact_report.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include "core/text/clean_text.hpp"
#include "core/text/decimal.hpp"

namespace morvandel {

namespace {

std::string_view type_label(const Element& e) { return display_name(e.kind); }
std::string_view layer_name(const Element& e) { return display_name(layer(e.kind)); }

}  // namespace

// The arrow follows the stored source of the relationship, not the direction of the walk. A
// Serving relationship from A to B reads "Serving →" when B was reached from A, and "← Serving"
// when A was reached from B.
std::string relation_text(const Model& model, const ImpactResult& result) {
    const Relationship* r = model.relationship(result.relationship);
    if (!r) return {};
    const std::string_view kind = display_name(r->kind);
    if (r->source == result.via) return std::string(kind) + " →";
    return "← " + std::string(kind);
}

std::string quote_csv_field(std::string_view raw) {
    // Declared outside the block because `text` may become a view into it and is read until the
    // return.
    std::string cleaned;
    std::string_view text = raw;
    if (needs_cleaning(raw, LineBreaks::Keep)) {
        cleaned = clean_text(raw, LineBreaks::Keep);
        text = cleaned;
    }
    // Tested on the cleaned text: leaving out a leading control character can bring a "=" to the
    // front. A leading tab is caught here only, since a tab alone does not ask for quotes below.
    const bool formula =
        !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    if (!formula && text.find_first_of("\";\n\r") == std::string_view::npos) return std::string(text);
    // The apostrophe goes inside the quotes, so it is part of the field's value: =1+2 becomes
    // "'=1+2", and a"b becomes "a""b".
    std::string out = "\"";
    if (formula) out += '\'';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Works byte by byte; the three escaped characters are ASCII and so never occur inside a longer
// UTF-8 sequence. Quotes are not escaped, so the result belongs between tags and not inside an
// attribute value.
std::string escape_html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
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
                // A length of 0 means the character may be written. Otherwise the whole sequence
                // is skipped, less the one byte that the loop's own increment adds: three bytes at
                // position 4 move `i` to 6, and the loop goes on at 7.
                if (const std::size_t n = unwritable_length(text, i)) {
                    i += n - 1;  // left out
                    break;
                }
                out += text[i];
        }
    }
    return out;
}

std::string format_csv_cost(double cost) {
    // Handled first, so that the spelling of these values is fixed here and does not depend on
    // what to_chars writes for them.
    if (std::isnan(cost)) return "NaN";
    if (std::isinf(cost)) return cost > 0 ? "inf" : "-inf";
    char buf[400];  // the longest fixed form of a double has 309 digits before the point
    // Without a precision argument to_chars gives the shortest digits that read back as the same
    // value, and it ignores the locale, so the decimal sign is a point until the loop below
    // changes it. Very small values are long too: 5e-324 takes 326 characters, which still fits
    // the buffer.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, cost, std::chars_format::fixed);
    std::string text(buf, ec == std::errc() ? end : buf);
    for (char& c : text)
        if (c == '.') c = ',';
    return text;
}

// A section's element count can be higher than its number of rows, because results whose element
// is gone are counted but not listed. Lines end in a plain line feed; line breaks inside a name
// stay within its quoted field.
std::string write_impact_csv(const Model& model, const Id& element, std::span<const ImpactSection> sections) {
    const Element* subject = model.element(element);
    std::string out = "Impactanalyse;" + (subject ? quote_csv_field(subject->name) : std::string()) + "\n";
    for (const ImpactSection& section : sections) {
        const ImpactSummary s = summarize_impact(model, section.results);
        out += direction_heading(section.direction);
        out += ";hoogste kriticiteit ";
        out += criticality_label(s.highest);
        out += ";" + std::to_string(s.element_count) + " elementen;kosten ";
        // The total is display text from format_amount, unlike the cost column below, and is
        // quoted in case that text holds a character the format reserves.
        out += quote_csv_field(format_amount(s.total_cost));
        out += ";" + std::to_string(s.without_cost) + " zonder kosten\n";
    }
    out += "\nRichting;Stap;Naam;Type;Laag;Relatie;Kriticiteit;Eigenaar;Kosten;Paden\n";
    for (const ImpactSection& section : sections) {
        for (const ImpactResult& r : section.results) {
            const Element* e = model.element(r.element);
            if (!e) continue;
            out += direction_heading(section.direction);
            out += ";" + std::to_string(r.step);
            out += ";" + quote_csv_field(e->name);
            out += ";";
            out += type_label(*e);
            out += ";";
            out += layer_name(*e);
            out += ";" + quote_csv_field(relation_text(model, r));
            out += ";";
            // An unset criticality leaves the column empty, whereas the summary line spells it out
            // as "onbekend".
            if (e->criticality) out += criticality_word(*e->criticality);
            out += ";" + quote_csv_field(e->owner);
            // Not passed through quote_csv_field: a negative cost starts with "-" and would get an
            // apostrophe, turning the number into text. The digits, sign and comma it consists of
            // need no quoting.
            out += ";" + (e->cost ? format_csv_cost(*e->cost) : std::string());
            out += ";" + std::to_string(r.path_count) + "\n";
        }
    }
    return out;
}

// Builds the sections first and wraps the page around them at the end. Without the subject there
// is no heading to write, so the result is empty, where the ";"-separated report still comes out.
std::string write_impact_html(const Model& model, const Id& element,
                              std::span<const ImpactSection> sections) {
    const Element* subject = model.element(element);
    if (!subject) return {};

    std::string body;
    for (const ImpactSection& section : sections) {
        const ImpactSummary s = summarize_impact(model, section.results);
        body += "<section><h2>";
        body += direction_heading(section.direction);
        body += "</h2><p>Hoogste kriticiteit: <b>";
        body += criticality_label(s.highest);
        body += "</b> · " + std::to_string(s.element_count) + " elementen · kosten " +
                format_amount(s.total_cost) + " (" + std::to_string(s.without_cost) + " zonder bedrag)</p>";
        body += "<p>Eigenaren: ";
        for (std::size_t i = 0; i < s.owner_counts.size(); ++i) {
            const auto& [owner, count] = s.owner_counts[i];
            if (i > 0) body += ", ";
            // The empty owner stands for the elements without one, so the placeholder is chosen
            // before escaping.
            body += owner.empty() ? std::string("(geen eigenaar)") : escape_html(owner);
            body += " (" + std::to_string(count) + ")";
        }
        body += "</p>";
        body +=
            "<table><tr><th>Stap</th><th>Naam</th><th>Type</th><th>Laag</th><th>Relatie</th><th>Kriticiteit</"
            "th>"
            "<th>Eigenaar</th><th>Kosten</th></tr>";
        for (const ImpactResult& r : section.results) {
            const Element* e = model.element(r.element);
            if (!e) continue;
            body += "<tr><td>" + std::to_string(r.step) + "</td><td>" + escape_html(e->name);
            // Shown from two paths on; a single path is the normal case and gets no remark.
            if (r.path_count >= 2) body += " <small>(" + std::to_string(r.path_count) + " paden)</small>";
            body += "</td><td>";
            body += type_label(*e);
            body += "</td><td>";
            body += layer_name(*e);
            body += "</td><td>" + escape_html(relation_text(model, r)) + "</td><td class=\"k";
            // The class is the criticality's position plus one, and 0 when unset: "geen" gives k1,
            // "hoog" at position 3 gives k4. The style block below has rules for k1 to k5, so a k0
            // cell keeps the page's colour. A change in the order or number of criticalities has
            // to be matched there.
            body += std::to_string(e->criticality ? 1 + index_of(*e->criticality) : 0) + "\">";
            if (e->criticality) body += criticality_word(*e->criticality);
            body += "</td><td>" + escape_html(e->owner) + "</td><td>";
            if (e->cost) body += format_amount(*e->cost);
            body += "</td></tr>";
        }
        body += "</table></section>";
    }

    // Escaped once and used in both the title and the heading.
    const std::string name = escape_html(subject->name);
    std::string page;
    page += "<!doctype html>\n";
    page += "<html lang=\"nl\"><head><meta charset=\"utf-8\"><title>Impactanalyse – " + name + "</title>\n";
    page += "<style>\n";
    page +=
        "body { font-family: -apple-system, \"Helvetica Neue\", Arial, sans-serif; margin: 2rem; color: "
        "#222; }\n";
    page += "main { display: flex; gap: 2rem; flex-wrap: wrap; } section { flex: 1; min-width: 420px; }\n";
    page +=
        "table { border-collapse: collapse; } th, td { text-align: left; padding: 3px 8px; border-bottom: "
        "1px "
        "solid #ddd; }\n";
    page += "th { background: #f4f4f4; }\n";
    page +=
        ".k1 { color: #777; } .k2 { color: #2a8a2a; } .k3 { color: #b08a00; } .k4 { color: #d06a00; } .k5 { "
        "color: #c02020; font-weight: bold; }\n";
    page += "</style></head><body>\n";
    page += "<h1>Impactanalyse: " + name + "</h1>\n";
    page += "<p>";
    page += type_label(*subject);
    page += " (";
    page += layer_name(*subject);
    page += ") · kriticiteit ";
    page += criticality_label(subject->criticality);
    page += " · eigenaar " + (subject->owner.empty() ? std::string("onbekend") : escape_html(subject->owner));
    page +=
        " · kosten " + (subject->cost ? format_amount(*subject->cost) : std::string("onbekend")) + "</p>\n";
    page += "<main>" + body + "</main>\n";
    page += "</body></html>\n";
    return page;
}

}  // namespace morvandel
