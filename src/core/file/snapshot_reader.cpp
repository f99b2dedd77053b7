/*
 * Reads a document or a single record line back from text in exactly the form the writers give it,
 * with fixed key order and no white space between tokens. One cursor moves forward through the
 * text; the record functions match literal keys and call the value functions in between, in the
 * writers' order. The first departure ends the read, and the two entry points then return nothing.
 * An empty answer therefore means that the text is not in the written form, not that it is invalid
 * JSON: a space after a colon is enough.
 */
#include "core/file/snapshot_reader.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/file/id_text.hpp"
#include "core/file/model_file_format.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

// Eight bytes at a time: true when one of them may be a quotation mark, a reverse solidus or a
// control character (a few other bytes may answer true as well).
inline bool word_may_end_run(std::uint64_t w) {
    // Subtracting 0x20 from a byte below it sets the byte's high bit, and `& ~w` drops bytes that
    // had that bit already: 0x0A gives 0xEA and counts, 'A' (0x41) gives 0x21 and does not. For
    // the quotation mark and reverse solidus, the exclusive or turns a match into zero, and
    // subtracting one then sets the high bit. A borrow can reach the neighbouring byte, but it
    // starts at a byte that matches itself, so no match is missed.
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const std::uint64_t below_space = (w - ones * 0x20) & ~w;
    const std::uint64_t quote = w ^ (ones * '"');
    const std::uint64_t backslash = w ^ (ones * '\\');
    const std::uint64_t is_quote = (quote - ones) & ~quote;
    const std::uint64_t is_backslash = (backslash - ones) & ~backslash;
    return ((below_space | is_quote | is_backslash) & highs) != 0;
}

// Picks one to four bytes by the size of the code point: U+20AC falls in the third branch and
// becomes E2 82 AC. Surrogates must not get here; `escape` joins or refuses them first.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Every function answers false where the text departs from the written form; the reader then
// stops, and what it has read so far is thrown away.
class WrittenFormReader {
public:
    // Keeps pointers into the caller's text without copying it, so the text has to outlive the
    // reader. The cursor is not put back after a failed record, so a reader serves for one
    // attempt.
    explicit WrittenFormReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Diagrams and folders go straight into `doc`, and the model is set last. After a failure
    // `doc` may be half filled, and the caller has to discard it.
    bool document(Document& doc) {
        std::string_view format;
        std::uint32_t version = 0;
        if (!lit(R"({"format":)") || !plain_string(format) || format != FORMAT_NAME) return false;
        if (!lit(R"(,"version":)") || !u32(version) || version != FORMAT_VERSION) return false;
        std::string name;
        std::vector<Element> elements;
        std::vector<Relationship> relationships;
        if (!lit(R"(,"model":{"name":)") || !string(name)) return false;
        if (!lit(R"(,"elements":)") || !list(elements, &WrittenFormReader::element)) return false;
        if (!lit(R"(,"relationships":)") || !list(relationships, &WrittenFormReader::relationship)) return false;
        if (!lit(R"(},"diagrams":)") || !list(doc.diagrams, &WrittenFormReader::diagram)) return false;
        if (!lit(R"(,"folders":)") || !list(doc.folders, &WrittenFormReader::folder)) return false;
        // The closing brace must be the last byte; even a line end after it fails the read.
        if (!lit("}") || p_ != end_) return false;
        doc.model = Model::from_parts(std::move(name), std::move(elements), std::move(relationships));
        return true;
    }

private:
    // Moves the cursor on a full match and otherwise leaves it where it was. The optional keys and
    // the choice between alternatives rest on this: a failed `lit` is a test without effect. The
    // length is compared first, so `memcmp` never looks past the end.
    bool lit(std::string_view s) {
        if (static_cast<std::size_t>(end_ - p_) < s.size() || std::memcmp(p_, s.data(), s.size()) != 0)
            return false;
        p_ += s.size();
        return true;
    }
    bool next_is(char c) const { return p_ < end_ && *p_ == c; }

    // "[" item ("," item)* "]" or "[]".
    template <class T>
    bool list(std::vector<T>& out, bool (WrittenFormReader::*item)(T&)) {
        // After a comma another item must follow, so a trailing comma such as [1,] fails in the
        // item reader, which meets the closing bracket.
        if (!lit("[")) return false;
        if (lit("]")) return true;
        do {
            // The item is made in place and filled there. The reference holds until the next
            // `emplace_back`, which comes only after the item is complete; a nested list grows a
            // vector of its own.
            T& t = out.emplace_back();
            if (!(this->*item)(t)) return false;
        } while (lit(","));
        return lit("]");
    }

    // A string without escapes, as it stands in the text (ids and enumeration names: ASCII).
    bool plain_string(std::string_view& out) {
        if (!lit("\"")) return false;
        const char* start = p_;
        while (p_ < end_) {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(start, static_cast<std::size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
            ++p_;
        }
        return false;
    }

    // Any string, decoded. Runs without escapes are copied whole.
    bool string(std::string& out) {
        // `run` marks the start of the bytes not yet copied. For a\nb the first escape copies "a",
        // `escape` adds the line feed, `run` moves on to "b" and the end appends it. Without
        // escapes nothing is copied until the closing quotation mark, and then in one piece.
        if (!lit("\"")) return false;
        const char* const start = p_;
        const char* run = p_;
        bool escaped = false;
        // Gathers the bits of the bytes passed over, so that the UTF-8 check at the end is skipped
        // for pure ASCII.
        std::uint64_t high = 0;
        for (;;) {
            // Skips eight bytes at a time while none of them needs attention; `memcpy` is used
            // because the position need not be aligned. When a word stops the loop, the code below
            // handles one byte or escape and the outer loop tries again from there. The last seven
            // bytes or fewer go singly.
            while (end_ - p_ >= 8) {
                std::uint64_t w;
                std::memcpy(&w, p_, 8);
                if (word_may_end_run(w)) break;
                high |= w;
                p_ += 8;
            }
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') break;
            if (c < 0x20) return false;
            if (c == '\\') {
                // The first escape empties `out`, because everything from here on is appended.
                if (!escaped) out.clear();
                escaped = true;
                out.append(run, p_);
                if (!escape(out)) return false;
                run = p_;
                continue;
            }
            high |= c;
            ++p_;
        }
        const std::string_view raw(start, static_cast<std::size_t>(p_ - start));
        // Checking the raw text is enough: bytes taken by `escape` are ASCII or have failed the
        // read already, and the characters it adds are valid by construction.
        if ((high & 0x8080808080808080ull) && first_invalid_utf8(raw) < raw.size()) return false;
        if (escaped)
            out.append(run, p_);
        else
            out.assign(run, p_);
        ++p_;
        return true;
    }

    // One escape (at p_), decoded onto `out`.
    bool escape(std::string& out) {
        if (end_ - p_ < 2) return false;
        const char e = p_[1];
        p_ += 2;
        switch (e) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': {
                std::uint32_t cp;
                if (!hex4(cp)) return false;
                // A low surrogate may appear only as the second half of a pair, which the branch
                // below consumes together with the first.
                if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a lone low surrogate
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    std::uint32_t low;
                    if (!lit("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                append_utf8(out, cp);
                return true;
            }
            default:
                return false;
        }
    }

    // Takes exactly four digits of either case that `hex_value` accepts, and moves the cursor
    // after the fourth has passed.
    bool hex4(std::uint32_t& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hex_value(p_[i]);
            if (h < 0) return false;
            out = out * 16 + static_cast<std::uint32_t>(h);
        }
        p_ += 4;
        return true;
    }

    // The text of a number. Whole numbers (no fraction, no exponent) of at most 15 digits are
    // exact as doubles; numbers with a fraction or an exponent are read as the nearest double,
    // with at most 40 characters and a decimal exponent of at most three digits, not above 300.
    bool number_text(std::string_view& out, bool& whole) {
        const char* const s = p_;
        if (next_is('-')) ++p_;
        const char* const digits = p_;
        if (p_ == end_) return false;
        // A leading zero stands alone, as JSON demands: in 012 the number ends after the 0, and
        // the literal expected next fails on the 1.
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        } else {
            return false;
        }
        const std::size_t whole_digits = static_cast<std::size_t>(p_ - digits);
        whole = true;
        if (next_is('.')) {
            ++p_;
            const char* const f = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            // At least one digit must follow the point, so "1." is refused.
            if (p_ == f) return false;
            whole = false;
        }
        if (next_is('e') || next_is('E')) {
            ++p_;
            const bool minus = next_is('-');
            if (minus || next_is('+')) ++p_;
            int exponent = 0;
            const char* const e = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9' && p_ - e < 4) exponent = exponent * 10 + (*p_++ - '0');
            // The loop above takes up to four digits so that a fourth can be noticed here: e0005
            // is refused for its length. 1e301 is refused for its size, while 1e-301 passes
            // because the limit of 300 holds for positive exponents only.
            if (p_ == e || p_ - e > 3 || (!minus && exponent > 300)) return false;
            whole = false;
        }
        out = std::string_view(s, static_cast<std::size_t>(p_ - s));
        // The sign does not count towards the 15 digits. The largest such number, 999999999999999,
        // is well below 2^53, up to which doubles hold whole numbers exactly.
        return whole ? whole_digits <= 15 : out.size() <= 40;
    }

    // `from_chars` does not depend on the locale, and the test on `ptr` makes sure that the whole
    // number was used.
    bool f64(double& out) {
        std::string_view t;
        bool whole;
        if (!number_text(t, whole)) return false;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
        return r.ec == std::errc() && r.ptr == t.data() + t.size();
    }

    // The nearest 32-bit float of the number's double, within the float range.
    bool coordinate(float& out) {
        double d;
        if (!f64(d)) return false;
        // This is 2^128 - 2^103, halfway between the largest float, 2^128 - 2^104, and 2^128. From
        // there on the nearest result would be infinity, which is refused. Between the largest
        // float and this bound the nearest float is the largest one, so it is chosen by hand, as
        // the language does not define the cast for a value outside the float range.
        constexpr double to_infinity = 0x1p128 - 0x1p103;
        constexpr double largest = std::numeric_limits<float>::max();
        if (std::fabs(d) >= to_infinity) return false;
        out = std::fabs(d) > largest ? static_cast<float>(std::copysign(largest, d)) : static_cast<float>(d);
        return true;
    }

    // Refuses a minus sign, even in -0, as well as a fraction or an exponent. 4294967296 passes
    // `number_text` with its ten digits, and `from_chars` then reports that it does not fit.
    bool u32(std::uint32_t& out) {
        std::string_view t;
        bool whole;
        if (!number_text(t, whole) || !whole || t[0] == '-') return false;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
        return r.ec == std::errc() && r.ptr == t.data() + t.size();
    }

    bool boolean(bool& out) {
        if (lit("true")) {
            out = true;
            return true;
        }
        out = false;
        return lit("false");
    }

    // The 36-character lower- or upper-case text with its hyphens, as `parse_id_text` reads it.
    bool id(Id& out) {
        // Two quotation marks and 36 characters make 38 bytes. The length is tested first, which
        // is what allows looking at position 37.
        if (end_ - p_ < 38 || p_[0] != '"' || p_[37] != '"') return false;
        if (!parse_hyphenated_id(std::string_view(p_ + 1, 36), out)) return false;
        p_ += 38;
        return true;
    }

    // null leaves `out` as it came, which means unset because the records are filled from new
    // ones.
    bool optional_id(std::optional<Id>& out) {
        if (lit("null")) return true;
        Id v;
        if (!id(v)) return false;
        out = v;
        return true;
    }

    template <class E>
    bool enumeration(E& out) {
        std::string_view s;
        if (!plain_string(s)) return false;
        const auto v = variant_from_name<E>(s);
        if (!v) return false;
        out = *v;
        return true;
    }

    template <class E>
    bool optional_enumeration(std::optional<E>& out) {
        if (lit("null")) return true;
        E v;
        if (!enumeration(v)) return false;
        out = v;
        return true;
    }

    // ---- records

    bool element(Element& e) { return lit("{") && element_fields(e) && lit("}"); }

    // Reads the members without the braces, so that `element` can add them for a snapshot, while
    // `line_record` enters after the "type" member of a line. The fields of relationships and
    // folders are split in the same way.
    bool element_fields(Element& e) {
        if (!lit(R"("id":)") || !id(e.id)) return false;
        if (!lit(R"(,"kind":)") || !enumeration(e.kind)) return false;
        if (!lit(R"(,"name":)") || !string(e.name)) return false;
        if (!lit(R"(,"documentation":)") || !string(e.documentation)) return false;
        if (!lit(R"(,"criticality":)") || !optional_enumeration(e.criticality)) return false;
        if (!lit(R"(,"owner":)") || !string(e.owner)) return false;
        if (!lit(R"(,"cost":)")) return false;
        if (!lit("null")) {
            double cost;
            if (!f64(cost)) return false;
            e.cost = cost;
        }
        // The pattern for a key that may be missing: without the key the field keeps its default,
        // while a key with a faulty value fails the record. It works only at the key's fixed place
        // in the order.
        if (lit(R"(,"or_junction":)") && !boolean(e.or_junction)) return false;
        if (lit(R"(,"columns":)") && !list(e.columns, &WrittenFormReader::column)) return false;
        if (lit(R"(,"decision_table":)") && !lit("null")) {
            // The table is created inside the optional and filled there; a null has been consumed
            // by the test above and leaves it unset.
            if (!decision_table(e.decision_table.emplace())) return false;
        }
        return true;
    }

    bool column(Column& c) {
        if (!lit(R"({"name":)") || !string(c.name)) return false;
        if (!lit(R"(,"data_type":)") || !string(c.data_type)) return false;
        if (!lit(R"(,"primary_key":)") || !boolean(c.primary_key)) return false;
        if (!lit(R"(,"not_null":)") || !boolean(c.not_null)) return false;
        if (!lit(R"(,"unique":)") || !boolean(c.unique)) return false;
        if (lit(R"(,"references":)") && !optional_id(c.references)) return false;
        return lit("}");
    }

    bool decision_table(DecisionTable& t) {
        if (!lit(R"({"hit_policy":)") || !enumeration(t.hit_policy)) return false;
        if (!lit(R"(,"aggregation":)") || !enumeration(t.aggregation)) return false;
        if (!lit(R"(,"inputs":)") || !list(t.inputs, &WrittenFormReader::clause)) return false;
        if (!lit(R"(,"outputs":)") || !list(t.outputs, &WrittenFormReader::clause)) return false;
        if (!lit(R"(,"rules":)") || !list(t.rules, &WrittenFormReader::rule)) return false;
        return lit("}");
    }

    bool clause(Clause& c) {
        return lit(R"({"label":)") && string(c.label) && lit(R"(,"type_ref":)") && string(c.type_ref) &&
               lit(R"(,"allowed":)") && string(c.allowed) && lit("}");
    }

    // `string` has the signature that `list` asks of an item reader, so the cells of a rule need
    // no record function of their own.
    bool rule(Rule& r) {
        return lit(R"({"inputs":)") && list(r.inputs, &WrittenFormReader::string) && lit(R"(,"outputs":)") &&
               list(r.outputs, &WrittenFormReader::string) && lit(R"(,"annotation":)") &&
               string(r.annotation) && lit("}");
    }

    // Tries the two forms with data by their literal start, then a plain name. A failed start
    // leaves the cursor in place, so the next form is tried from the same byte.
    bool relationship_type(RelationshipType& t) {
        if (lit(R"({"Access":)")) {
            AccessKind a;
            if (!enumeration(a) || !lit("}")) return false;
            t = RelationshipType::make_access(a);
            return true;
        }
        if (lit(R"({"Association":{"directed":)")) {
            bool directed;
            if (!boolean(directed) || !lit("}}")) return false;
            t = RelationshipType::make_association(directed);
            return true;
        }
        RelationshipKind k;
        // A bare "Access" or "Association" is refused, because the writer gives these two their
        // data each time.
        if (!enumeration(k) || k == RelationshipKind::Access || k == RelationshipKind::Association) return false;
        t = RelationshipType(k);
        return true;
    }

    bool relationship(Relationship& r) { return lit("{") && relationship_fields(r) && lit("}"); }

    bool relationship_fields(Relationship& r) {
        if (!lit(R"("id":)") || !id(r.id)) return false;
        if (!lit(R"(,"kind":)") || !relationship_type(r.kind)) return false;
        if (!lit(R"(,"source":)") || !id(r.source)) return false;
        if (!lit(R"(,"target":)") || !id(r.target)) return false;
        if (!lit(R"(,"name":)") || !string(r.name)) return false;
        if (lit(R"(,"raci":)") && !optional_enumeration(r.raci)) return false;
        if (lit(R"(,"cardinality":)")) {
            // No null is accepted here, unlike for "raci" just before, as the writer leaves out
            // the key when there is no cardinality.
            Cardinality& c = r.cardinality.emplace();
            if (!lit(R"({"source":)") || !enumeration(c.source) || !lit(R"(,"target":)") ||
                !enumeration(c.target) || !lit("}"))
                return false;
        }
        // Matches the value along with the key, since the writer puts it down only when true. With
        // false the cursor stays before the comma, and the closing brace expected by the caller
        // fails the read.
        if (lit(R"(,"made_by_nesting":true)")) r.made_by_nesting = true;
        return true;
    }

    bool point(Point& pt) {
        return lit(R"({"x":)") && coordinate(pt.x) && lit(R"(,"y":)") && coordinate(pt.y) && lit("}");
    }

    bool rect(Rect& r) {
        return lit(R"({"min":)") && point(r.min) && lit(R"(,"max":)") && point(r.max) && lit("}");
    }

    // "parent" and "nesting" must be present here, if only as null; in `node_line` they may be
    // missing.
    bool node(Node& n) {
        if (!lit(R"({"element":)") || !id(n.element)) return false;
        if (!lit(R"(,"rect":)") || !rect(n.rect)) return false;
        if (!lit(R"(,"parent":)") || !optional_id(n.parent)) return false;
        if (!lit(R"(,"nesting":)") || !optional_id(n.nesting)) return false;
        if (lit(R"(,"bpmn":)") && !optional_enumeration(n.bpmn)) return false;
        if (lit(R"(,"dmn":)") && !optional_enumeration(n.dmn)) return false;
        return lit("}");
    }

    bool connection(Connection& c) {
        return lit(R"({"relationship":)") && id(c.relationship) && lit(R"(,"routing":)") &&
               enumeration(c.routing) && lit(R"(,"bendpoints":)") &&
               list(c.bendpoints, &WrittenFormReader::point) && lit("}");
    }

    bool view_ref(ViewRef& r) {
        return lit(R"({"view":)") && id(r.view) && lit(R"(,"rect":)") && rect(r.rect) && lit("}");
    }

    bool note(Note& n) {
        return lit(R"({"rect":)") && rect(n.rect) && lit(R"(,"text":)") && string(n.text) && lit("}");
    }

    bool diagram(Diagram& d) {
        if (!lit(R"({"id":)") || !id(d.id)) return false;
        if (!lit(R"(,"name":)") || !string(d.name)) return false;
        if (!lit(R"(,"nodes":)") || !list(d.nodes, &WrittenFormReader::node)) return false;
        if (!lit(R"(,"connections":)") || !list(d.connections, &WrittenFormReader::connection)) return false;
        if (!lit(R"(,"view_refs":)") || !list(d.view_refs, &WrittenFormReader::view_ref)) return false;
        if (!lit(R"(,"folder":)") || !optional_id(d.folder)) return false;
        if (!lit(R"(,"notation":)") || !enumeration(d.notation)) return false;
        // Left out by the writer for a diagram without notes, so its absence leaves the list
        // empty.
        if (lit(R"(,"notes":)") && !list(d.notes, &WrittenFormReader::note)) return false;
        return lit("}");
    }

    bool folder(Folder& f) { return lit("{") && folder_fields(f) && lit("}"); }

    bool folder_fields(Folder& f) {
        return lit(R"("id":)") && id(f.id) && lit(R"(,"name":)") && string(f.name) && lit(R"(,"parent":)") &&
               optional_id(f.parent);
    }

    // ---- the record lines of a model file

    bool i32(std::int32_t& out) {
        // A minus sign is allowed, but 12.0 is not, because a fraction makes `whole` false even
        // when it is zero. The limits of 32 bits are left to `from_chars`.
        std::string_view t;
        bool whole;
        if (!number_text(t, whole) || !whole) return false;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
        return r.ec == std::errc() && r.ptr == t.data() + t.size();
    }

    // Starts with a comma, so it can only follow another member. Lines hold position and size in
    // whole numbers, where a snapshot holds two corners as floats.
    bool line_rect(LineRect& r) {
        return lit(R"(,"x":)") && i32(r.x) && lit(R"(,"y":)") && i32(r.y) && lit(R"(,"width":)") && i32(r.width) &&
               lit(R"(,"height":)") && i32(r.height);
    }

    // A bendpoint of a line is a pair such as [120,80], not an object with "x" and "y" as in a
    // snapshot.
    bool grid_point(std::array<std::int32_t, 2>& p) {
        return lit("[") && i32(p[0]) && lit(",") && i32(p[1]) && lit("]");
    }

    bool view_line(ViewLine& v) {
        if (!lit(R"("id":)") || !id(v.id) || !lit(R"(,"name":)") || !string(v.name)) return false;
        if (lit(R"(,"folder":)") && !optional_id(v.folder)) return false;
        return lit(R"(,"notation":)") && enumeration(v.notation);
    }

    bool node_line(NodeLine& n) {
        if (!lit(R"("view":)") || !id(n.view) || !lit(R"(,"element":)") || !id(n.element) || !line_rect(n.rect))
            return false;
        if (lit(R"(,"parent":)") && !optional_id(n.parent)) return false;
        if (lit(R"(,"nesting":)") && !optional_id(n.nesting)) return false;
        if (lit(R"(,"bpmn":)") && !optional_enumeration(n.bpmn)) return false;
        if (lit(R"(,"dmn":)") && !optional_enumeration(n.dmn)) return false;
        return true;
    }

    bool connection_line(ConnectionLine& c) {
        if (!lit(R"("view":)") || !id(c.view) || !lit(R"(,"relationship":)") || !id(c.relationship) ||
            !lit(R"(,"routing":)") || !enumeration(c.routing))
            return false;
        // A missing key counts as success with no bendpoints; when the key is there, its list
        // decides.
        return !lit(R"(,"bendpoints":)") || list(c.bendpoints, &WrittenFormReader::grid_point);
    }

    bool view_ref_line(ViewRefLine& r) {
        return lit(R"("view":)") && id(r.view) && lit(R"(,"target":)") && id(r.target) && line_rect(r.rect);
    }

    bool note_line(NoteLine& n) {
        return lit(R"("view":)") && id(n.view) && line_rect(n.rect) && lit(R"(,"text":)") && string(n.text);
    }

    // The record of the kind, after its "type" member, and the end of the line.
    template <class R>
    std::optional<Line> line_record(bool (WrittenFormReader::*fields)(R&)) {
        // Value-initialised, so members that the line leaves out start from their defaults.
        R record{};
        if (!(this->*fields)(record) || !lit("}") || p_ != end_) return std::nullopt;
        return Line(std::move(record));
    }

public:
    // The literals take in the closing quotation mark and the comma after the type, which keeps
    // "view" from matching the start of "view_ref". A literal that fails does not move the cursor,
    // so the tests do not depend on their order.
    std::optional<Line> line() {
        if (!lit(R"({"type":")")) return std::nullopt;
        if (lit(R"(node",)")) return line_record(&WrittenFormReader::node_line);
        if (lit(R"(connection",)")) return line_record(&WrittenFormReader::connection_line);
        if (lit(R"(element",)")) return line_record(&WrittenFormReader::element_fields);
        if (lit(R"(relationship",)")) return line_record(&WrittenFormReader::relationship_fields);
        if (lit(R"(view",)")) return line_record(&WrittenFormReader::view_line);
        if (lit(R"(view_ref",)")) return line_record(&WrittenFormReader::view_ref_line);
        if (lit(R"(note",)")) return line_record(&WrittenFormReader::note_line);
        if (lit(R"(folder",)")) return line_record(&WrittenFormReader::folder_fields);
        // The model line has a single member, so its name is read here without a function for its
        // fields, under the same rule that nothing may follow the brace.
        if (lit(R"(model","name":)")) {
            ModelLine m;
            if (!string(m.name) || !lit("}") || p_ != end_) return std::nullopt;
            return Line(std::move(m));
        }
        return std::nullopt;
    }

private:

    // The next byte to read; it never passes `end_`, because the functions compare with `end_`
    // before they look or move.
    const char* p_;
    const char* const end_;
};

}  // namespace

// The reader lives for this one call. Text in the record is copied into strings of its own, so the
// result does not depend on `line` afterwards.
std::optional<Line> read_written_line(std::string_view line) { return WrittenFormReader(line).line(); }

std::optional<Document> read_written_document(std::string_view text) {
    Document doc;
    // A document that was read in part is dropped here, so callers get a complete one or none.
    if (!WrittenFormReader(text).document(doc)) return std::nullopt;
    return doc;
}

}  // namespace morvandel
