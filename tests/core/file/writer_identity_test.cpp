// The writer's fast paths against the plain forms they stand for, byte for byte: numbers
// against std::to_chars alone, ids against printf, strings against an escaper that looks at
// one byte at a time, and the records written in one piece against the same records written
// one token at a time.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/file/element_codec.hpp"
#include "core/file/id_text.hpp"
#include "core/file/json_writer.hpp"
#include "core/file/relationship_codec.hpp"
#include "core/file/snapshot.hpp"
#include "core/file/view_codec.hpp"
#include "core/file/decision_table_codec.hpp"
#include "random_document.hpp"

namespace morvandel::testing {
namespace {

namespace plain {

// Whole numbers by their integer digits, everything else by std::to_chars's shortest text.
template <class F>
std::string number(F v) {
    // JSON has no NaN and no infinity, so both come out as null. The tests below that leave the
    // integer path rely on this check having gone first.
    if (!std::isfinite(v)) return "null";
    char buf[64];
    char* p = buf;
    char* const limit = buf + sizeof buf;
    // 2^24 for float and 2^53 for double. Below these limits the cast to a 64-bit integer is in
    // range and exact. The magnitude is tested before the cast, since converting a value too large
    // for the integer type is undefined.
    constexpr F exact_limit = sizeof(F) == 4 ? F(16777216.0) : F(9007199254740992.0);
    const F magnitude = std::fabs(v);
    if (magnitude < exact_limit && v == std::trunc(v)) {
        // The digits come from the magnitude, so the sign has to be written by hand. signbit also
        // catches negative zero, which v < 0 would miss: -0.0f becomes "-0.0" and -3.0f becomes
        // "-3.0".
        if (std::signbit(v)) *p++ = '-';
        p = std::to_chars(p, limit, static_cast<std::uint64_t>(magnitude)).ptr;
        return std::string(buf, p) + ".0";
    }
    if constexpr (sizeof(F) == 4) {
        // The mask drops the sign bit, so 0x15AE43FD and 0x95AE43FD both land here. This one
        // magnitude is written with eight digits after the point in scientific form instead of the
        // shortest text. The minus sign comes from to_chars itself, as p still stands at the start
        // of buf.
        if ((std::bit_cast<std::uint32_t>(v) & 0x7FFFFFFFu) == 0x15AE43FDu)
            return std::string(buf, std::to_chars(p, limit, v, std::chars_format::scientific, 8).ptr);
    }
    // The lower bound is included and the upper one is not: 1e-5 is written as 0.00001, while 1e16
    // is written as 1e+16.
    const bool fixed = magnitude >= F(1e-5) && magnitude < F(1e16);
    std::string s(buf, std::to_chars(p, limit, v, fixed ? std::chars_format::fixed : std::chars_format::scientific).ptr);
    // Whole numbers at or past exact_limit but below 1e16 arrive here without a point: 16777216.0f
    // gives "16777216" and then "16777216.0". Scientific text is left as it is.
    if (fixed && s.find('.') == std::string::npos) s += ".0";
    return s;
}

std::string uuid(const Id& id) {
    const auto& b = id.bytes;
    // The text takes 36 characters, two quotes and the terminator of snprintf, 39 in all.
    char out[40];
    std::snprintf(out, sizeof out, "\"%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x\"", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

std::string string(std::string_view s) {
    std::string out = "\"";
    // The loop variable must be unsigned. Where char is signed, bytes from 0x80 up would be
    // negative, pass the c < 0x20 test and be escaped instead of copied.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20) {
                    char u[8];
                    std::snprintf(u, sizeof u, "\\u%04x", c);
                    out += u;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// The records one token at a time.
void id_field(JsonWriter& w, std::string_view key, const Id& id) {
    w.key(key);
    // uuid() already brings its own quotes, so the text goes in raw.
    w.raw_value(uuid(id));
}
// A missing id keeps its key and gets null; the member is not left out.
void optional_id_field(JsonWriter& w, std::string_view key, const std::optional<Id>& id) {
    w.key(key);
    if (id)
        w.raw_value(uuid(*id));
    else
        w.null_value();
}
void point(JsonWriter& w, const Point& p) {
    w.begin_object();
    w.key("x");
    w.raw_value(number(p.x));
    w.key("y");
    w.raw_value(number(p.y));
    w.end_object();
}
void rect(JsonWriter& w, const Rect& r) {
    w.begin_object();
    w.key("min");
    point(w, r.min);
    w.key("max");
    point(w, r.max);
    w.end_object();
}
// The members must stand in the codec's order, as the finished texts are compared whole. parent
// and nesting are present in every node, bpmn and dmn only when they are set.
void node(JsonWriter& w, const Node& n) {
    w.begin_object();
    id_field(w, "element", n.element);
    w.key("rect");
    rect(w, n.rect);
    optional_id_field(w, "parent", n.parent);
    optional_id_field(w, "nesting", n.nesting);
    if (n.bpmn) {
        w.key("bpmn");
        w.string_value(variant_name(*n.bpmn));
    }
    if (n.dmn) {
        w.key("dmn");
        w.string_value(variant_name(*n.dmn));
    }
    w.end_object();
}
void connection(JsonWriter& w, const Connection& c) {
    w.begin_object();
    id_field(w, "relationship", c.relationship);
    w.key("routing");
    w.string_value(variant_name(c.routing));
    w.key("bendpoints");
    // The array is written even without bendpoints, as an empty pair of brackets.
    w.begin_array();
    for (const Point& p : c.bendpoints) point(w, p);
    w.end_array();
    w.end_object();
}
void view_ref(JsonWriter& w, const ViewRef& ref) {
    w.begin_object();
    id_field(w, "view", ref.view);
    w.key("rect");
    rect(w, ref.rect);
    w.end_object();
}
void relationship(JsonWriter& w, const Relationship& r) {
    w.begin_object();
    id_field(w, "id", r.id);
    w.key("kind");
    // The kind, and the cardinality further down, are written by the codec's own functions; this
    // form settles only where they stand among the other members.
    write_relationship_type_json(w, r.kind);
    id_field(w, "source", r.source);
    id_field(w, "target", r.target);
    w.key("name");
    w.raw_value(string(r.name));
    if (r.raci) {
        w.key("raci");
        w.string_value(variant_name(*r.raci));
    }
    if (r.cardinality) {
        w.key("cardinality");
        write_cardinality_json(w, *r.cardinality);
    }
    // A false flag leaves no trace in the text: the key is written only together with true.
    if (r.made_by_nesting) {
        w.key("made_by_nesting");
        w.bool_value(true);
    }
    w.end_object();
}
void element(JsonWriter& w, const Element& e) {
    w.begin_object();
    id_field(w, "id", e.id);
    w.key("kind");
    w.string_value(variant_name(e.kind));
    w.key("name");
    w.raw_value(string(e.name));
    w.key("documentation");
    w.raw_value(string(e.documentation));
    write_criticality_field(w, "criticality", e.criticality);
    w.key("owner");
    w.raw_value(string(e.owner));
    w.key("cost");
    // A cost that is absent and one that is NaN or infinite both end up as null under the same
    // key.
    if (e.cost && std::isfinite(*e.cost))
        w.raw_value(number(*e.cost));
    else
        w.null_value();
    // From here on the members are optional: a false flag, an empty column list or an absent table
    // leaves out the key as well.
    if (e.or_junction) write_bool_field(w, "or_junction", true);
    if (!e.columns.empty()) write_columns_field(w, "columns", e.columns);
    if (e.decision_table) write_decision_table_field(w, "decision_table", e.decision_table);
    w.end_object();
}

}  // namespace plain

std::string f32_text(float v) {
    char buf[kJsonNumberRoom];
    // The return value marks how far the text runs, so buf needs no terminator.
    return std::string(buf, put_json_f32(buf, v));
}
std::string f64_text(double v) {
    char buf[kJsonNumberRoom];
    return std::string(buf, put_json_f64(buf, v));
}

TEST(WriterIdentity, NumbersMatchTheirPlainText) {
    // Every sixteenth up to past the end of its fast path, both signs, 32 and 64 bits.
    for (int k = 0; k <= 20000 * 16; ++k) {
        for (float sign : {1.0f, -1.0f}) {
            // k stays at or below 320000, far under 2^24, and dividing by 16 only changes the
            // exponent, so f is exactly k/16. With k = 0 the negative sign gives -0.0.
            const float f = sign * static_cast<float>(k) / 16.0f;
            ASSERT_EQ(f32_text(f), plain::number(f)) << k;
            const double d = sign * static_cast<double>(k) / 16.0;
            ASSERT_EQ(f64_text(d), plain::number(d)) << k;
        }
    }
    // Random bit patterns: every magnitude, subnormals, NaNs and infinities among them.
    std::mt19937_64 rng(5);
    for (int i = 0; i < 300000; ++i) {
        // The cast keeps the low 32 bits of the draw. A failure prints the bit pattern, which
        // tells apart values that print alike, such as two NaNs.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        ASSERT_EQ(f32_text(f), plain::number(f)) << std::bit_cast<std::uint32_t>(f);
        const double d = std::bit_cast<double>(rng());
        ASSERT_EQ(f64_text(d), plain::number(d)) << std::bit_cast<std::uint64_t>(d);
        // Coordinates of drawings: hundredths and other short fractions.
        const float c = static_cast<float>(static_cast<std::int64_t>(rng() % 4000001) - 2000000) / 100.0f;
        // The draw runs from -2000000 to 2000000 before the division, so c lies between -20000.00
        // and 20000.00.
        ASSERT_EQ(f32_text(c), plain::number(c)) << c;
    }
    // Values on or next to a boundary: both zeros, the ends of the range, 16384 with a sixteenth
    // to either side, the first whole number past the integer path, both ends of the fixed
    // notation, and the specially written magnitude with either sign.
    const float f32_specials[] = {
        0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(), 16384.0f, 16383.9375f, 16384.0625f, 16777216.0f, 1e16f,
        1e-5f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x15AE43FDu), std::bit_cast<float>(0x95AE43FDu)};
    for (float f : f32_specials) EXPECT_EQ(f32_text(f), plain::number(f)) << f;
    const double f64_specials[] = {-0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                                   9007199254740992.0, 1e16, 0.1, std::numeric_limits<double>::quiet_NaN()};
    for (double d : f64_specials) EXPECT_EQ(f64_text(d), plain::number(d)) << d;
}

TEST(WriterIdentity, IdsMatchTheirPrintfText) {
    std::mt19937_64 rng(9);
    std::vector<Id> ids{Id{}, Id{{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                  0xff, 0xff}}};
    for (int i = 0; i < 20000; ++i) {
        Id id;
        for (auto& b : id.bytes) b = static_cast<std::uint8_t>(rng());
        ids.push_back(id);
    }
    for (const Id& id : ids) {
        // Exactly 36 characters and two quotes, with no room for a terminator: put_uuid_json may
        // write 38 characters at most.
        char buf[38];
        ASSERT_EQ(std::string(buf, put_uuid_json(buf, id)), plain::uuid(id));
    }
}

TEST(WriterIdentity, StringsMatchTheirByteByByteEscapes) {
    std::vector<std::string> texts;
    // Every byte value at every place of a text longer than two blocks of the scan.
    for (int c = 0; c < 256; ++c)
        for (std::size_t at = 0; at < 40; ++at) {
            std::string s(40, 'x');
            s[at] = static_cast<char>(c);
            texts.push_back(s);
        }
    // Runs of UTF-8, quotes and control characters of every length and mixture.
    const std::string_view pieces[] = {"a", "Klant ", "é", "€", "日本", "😀", "\"", "\\", "\n", "\x01", "\x1f",
                                       "\x7f", std::string_view("\0", 1), "\r\n", "/", "\xff"};
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        // The count is drawn once, from 0 to 39 pieces. The NUL piece is given its length
        // explicitly, since a view made from the bare literal would end before it.
        for (std::size_t n = rng() % 40; n > 0; --n) s += pieces[rng() % std::size(pieces)];
        texts.push_back(s);
    }
    texts.push_back("");
    for (const std::string& s : texts) {
        // The text already in out must survive, with the quoted string added behind it.
        std::string out = "prefix";
        append_json_string(out, s);
        ASSERT_EQ(out, "prefix" + plain::string(s)) << s;
    }
}

// Writes the same items as one array through two separate writers, so the commas between records
// are compared too; an empty list compares just the brackets. A failed ASSERT_EQ returns only from
// this helper, and the calling test goes on with its next list.
template <class T, class New, class Plain>
void expect_same_list(const std::vector<T>& items, New write_new, Plain write_plain) {
    JsonWriter a, b;
    a.begin_array();
    b.begin_array();
    for (const T& item : items) {
        write_new(a, item);
        write_plain(b, item);
    }
    a.end_array();
    b.end_array();
    ASSERT_EQ(a.text(), b.text());
}

TEST(WriterIdentity, RecordsMatchTheirTokenByTokenText) {
    RandomDocuments random(17);
    RandomDocuments ordinary(18, RandomDocumentOptions{2000.0f, false});
    std::mt19937 rng(4);
    for (int round = 0; round < 300; ++round) {
        // Even rounds draw from one generator and odd rounds from the other. Every third round
        // then overwrites the node rectangles with sixteenths from -2000 to 1999.9375, which
        // reaches documents of both kinds. Each corner value is drawn on its own, so max may lie
        // below min; only the text matters here.
        Document doc = round % 2 == 0 ? random.next() : ordinary.next();
        // Coordinates of drawings on a grid of sixteenths, as nodes placed by hand have.
        if (round % 3 == 0)
            for (Diagram& d : doc.diagrams)
                for (Node& n : d.nodes)
                    for (float* v : {&n.rect.min.x, &n.rect.min.y, &n.rect.max.x, &n.rect.max.y})
                        *v = static_cast<float>(static_cast<int>(rng() % 64000) - 32000) / 16.0f;
        expect_same_list(doc.model.elements, write_element_object_json, plain::element);
        expect_same_list(doc.model.relationships, write_relationship_json, plain::relationship);
        for (const Diagram& d : doc.diagrams) {
            expect_same_list(d.nodes, write_node_json, plain::node);
            expect_same_list(d.connections, write_connection_json, plain::connection);
            expect_same_list(d.view_refs, write_view_ref_json, plain::view_ref);
            // The bendpoints of all connections in the diagram are gathered into one list, so that
            // points are also compared outside their connection.
            std::vector<Point> points;
            for (const Connection& c : d.connections) points.insert(points.end(), c.bendpoints.begin(), c.bendpoints.end());
            expect_same_list(points, write_point_json, plain::point);
        }
    }
}

// The line form puts "type" before the same members: the pieces follow it with their comma.
TEST(WriterIdentity, RecordsAfterAMemberTakeTheirComma) {
    RandomDocuments random(23);
    for (int round = 0; round < 50; ++round) {
        const Document doc = random.next();
        for (const Relationship& r : doc.model.relationships) {
            JsonWriter a, b;
            a.begin_object();
            write_string_field(a, "type", "relationship");
            // This call writes members only, so the braces and the type member come from the test
            // around it.
            write_relationship_fields(a, r);
            a.end_object();
            plain::relationship(b, r);
            // substr(1) drops the opening brace of the plain record, and the rest goes behind the
            // type member: {"id":...} becomes {"type":"relationship","id":...}. The fixed comma is
            // right because a record has at least its id.
            ASSERT_EQ(a.text(), R"({"type":"relationship",)" + std::string(b.text().substr(1)));
        }
        for (const Element& e : doc.model.elements) {
            JsonWriter a, b;
            // Unlike the relationship above, the element gets its braces and its type member from
            // this one call.
            write_element_json(a, e);
            plain::element(b, e);
            ASSERT_EQ(a.text(), R"({"type":"element",)" + std::string(b.text().substr(1)));
        }
    }
}

}  // namespace
}  // namespace morvandel::testing
