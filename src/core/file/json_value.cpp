#include "core/file/json_value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

// UTF-8 is checked over the whole text before parsing (`first_invalid_utf8`), faster than the
// reader's own check inside strings; outside strings only ASCII can be valid JSON anyway. The reader checks
// the form of numbers and hands over their text, which `std::from_chars` converts to the nearest value:
// RapidJSON 1.1.0's own full-precision conversion reads out of bounds, or gives a wrong value, for some
// numbers with many digits and a large negative exponent, and it drops the sign of the integer -0.
// That -0 is both the integer 0 and the float -0.0: the tree cannot hold such a number through the
// reader's events, so it is marked after the parse (`mark_whole_minus_zeros`).
// The reader parses a copy of the text in place (`kParseInsituFlag`): strings are decoded within the
// copy and the tree points into it, instead of every string being copied once more into the tree.
// The copy ends in U+0000, where the reader stops as it stops at the end of a text given by length.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag |
                                 rapidjson::kParseNumbersAsStringsFlag;

// Small texts (one line of a model file) fit here, so reading line after line allocates
// nothing once the parser is warm.
constexpr std::size_t kFirstChunkBytes = 64 * 1024;
// Larger texts (whole documents) take chunks of this size: few allocations, each worth
// advising as a large buffer.
constexpr std::size_t kChunkBytes = kLargeBufferBytes;

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What the reader found wrong, in Dutch.
std::string_view parse_error_text(rapidjson::ParseErrorCode code) {
    switch (code) {
        case rapidjson::kParseErrorNone:
            return "Geen fout.";
        case rapidjson::kParseErrorDocumentEmpty:
            return "Het document is leeg.";
        case rapidjson::kParseErrorDocumentRootNotSingular:
            return "Na de waarde van het document mag geen andere waarde volgen.";
        case rapidjson::kParseErrorValueInvalid:
            return "Ongeldige waarde.";
        case rapidjson::kParseErrorObjectMissName:
            return "De naam van een objectlid ontbreekt.";
        case rapidjson::kParseErrorObjectMissColon:
            return "Een dubbele punt na de naam van een objectlid ontbreekt.";
        case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
            return "Een komma of '}' na een objectlid ontbreekt.";
        case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
            return "Een komma of ']' na een element van een lijst ontbreekt.";
        case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
            return "Ongeldig hexadecimaal cijfer na \\u in een tekst.";
        case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
            return "Het surrogaatpaar in een tekst is ongeldig.";
        case rapidjson::kParseErrorStringEscapeInvalid:
            return "Ongeldig escapeteken in een tekst.";
        case rapidjson::kParseErrorStringMissQuotationMark:
            return "Het afsluitende aanhalingsteken van een tekst ontbreekt.";
        case rapidjson::kParseErrorStringInvalidEncoding:
            return "Ongeldige codering in een tekst.";
        case rapidjson::kParseErrorNumberTooBig:
            return "Getal te groot voor een 64-bits kommagetal.";
        case rapidjson::kParseErrorNumberMissFraction:
            return "Het deel achter de punt van een getal ontbreekt.";
        case rapidjson::kParseErrorNumberMissExponent:
            return "De exponent van een getal ontbreekt.";
        case rapidjson::kParseErrorTermination:
            return "Het lezen is afgebroken.";
        case rapidjson::kParseErrorUnspecificSyntaxError:
            return "Onbekende syntaxfout.";
    }
    return "Onbekende fout.";
}

// Whether a number beyond the range of doubles is beyond it towards zero: its decimal order
// of magnitude (digits before the point, or minus the zeros after it, plus the exponent) is
// not above zero. The reader has checked the form of the text.
bool underflows(std::string_view t) {
    std::size_t i = t[0] == '-' ? 1 : 0;
    long order = 0;
    bool nonzero = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        if (nonzero || t[i] != '0') {
            nonzero = true;
            ++order;
        }
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
            if (!nonzero) {
                if (t[i] != '0')
                    nonzero = true;
                else
                    --order;
            }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool minus = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        long exp = 0;
        for (; i < t.size(); ++i)
            if (exp < 100000000) exp = exp * 10 + (t[i] - '0');
        order += minus ? -exp : exp;
    }
    return order <= 0;
}

// The length of the JSON number at the start of `t` (-?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?),
// and whether it has an exponent; none when `t` does not start with one.
std::optional<std::pair<std::size_t, bool>> json_number_at(std::string_view t) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0')
        ++i;
    else if (!digits())
        return std::nullopt;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digits()) return std::nullopt;
    }
    if (i == t.size() || (t[i] != 'e' && t[i] != 'E')) return std::pair{i, false};
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return std::nullopt;
    return std::pair{i, true};
}

// A number beyond the range of doubles that the text was written again without: where it
// stood, and whether it was negative.
struct NumberBeyondRange {
    std::size_t offset;
    bool negative;
    friend bool operator<(const NumberBeyondRange& a, std::size_t offset) { return a.offset < offset; }
};

// The reader refuses a number whose exponent is above 308 less its count of fraction digits
// even where the number is in range ("0e400", "-0.0E+999", "0.1e309"), and a whole number of
// more than 308 digits. The text with every number that has an exponent or more than 24
// characters and a value in range (or towards zero beyond it) written again in the shortest
// scientific form of its value, padded with spaces to its own length so that every offset
// stays; none when no number could be written again. With `beyond` given, a number beyond the
// range is written again as 0 and listed there, in text order.
std::optional<std::string> respell_numbers(std::string_view text, std::vector<NumberBeyondRange>* beyond) {
    std::string out(text);
    bool changed = false;
    for (std::size_t i = 0; i < out.size();) {
        const char c = out[i];
        if (c == '"') {
            for (++i; i < out.size() && out[i] != '"'; ++i)
                if (out[i] == '\\') ++i;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        const std::optional<std::pair<std::size_t, bool>> number =
            json_number_at(std::string_view(out).substr(i));
        if (!number) {
            ++i;
            continue;
        }
        const auto [length, has_exponent] = *number;
        if (has_exponent || length > 24) {
            const std::string_view t(out.data() + i, length);
            double d = 0;
            const auto r = std::from_chars(t.data(), t.data() + t.size(), d);
            if (r.ec == std::errc::result_out_of_range && underflows(t))
                d = t[0] == '-' ? -0.0 : 0.0;
            else if (r.ec != std::errc())
                d = std::numeric_limits<double>::infinity();
            char buf[32];
            const auto w = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
            std::size_t written = static_cast<std::size_t>(w.ptr - buf);
            if (!std::isfinite(d) && beyond) {
                beyond->push_back({i, t[0] == '-'});
                buf[0] = '0';
                written = 1;
            } else if (!std::isfinite(d) || w.ec != std::errc() || written > length) {
                written = 0;
            }
            if (written > 0) {
                out.replace(i, written, buf, written);
                std::fill(out.begin() + static_cast<std::ptrdiff_t>(i + written),
                          out.begin() + static_cast<std::ptrdiff_t>(i + length), ' ');
                changed = true;
            }
        }
        i += length;
    }
    if (!changed) return std::nullopt;
    return out;
}

// Hands the reader's events to the document, counts the nesting, and turns the text of every
// number into its value: a whole number that fits in 64 bits stays whole, -0 and every
// other number become a double. The positions of the numbers written -0, counted in text
// order, are kept for `mark_whole_minus_zeros`.
class TreeBuilder {
public:
    // `escapes_low_surrogate`: the text may hold an escape of a low surrogate; without one no
    // string needs the check below.
    // `beyond_range_as_infinity`: a number beyond the range of doubles is an infinity of its
    // sign, instead of a fault. `text` is the text parsed and `beyond` the numbers beyond the
    // range that were written out of it (`respell_numbers`).
    TreeBuilder(JsonTreeDocument& doc, std::size_t max_depth, bool escapes_low_surrogate,
                bool beyond_range_as_infinity, const char* text, const std::vector<NumberBeyondRange>& beyond)
        : doc_(doc),
          max_depth_(max_depth),
          check_strings_(escapes_low_surrogate),
          infinity_(beyond_range_as_infinity),
          text_(text),
          beyond_(beyond) {}

    bool too_deep() const { return too_deep_; }
    bool too_big() const { return too_big_; }
    bool lone_surrogate() const { return lone_surrogate_; }
    const std::vector<std::size_t>& whole_minus_zeros() const { return whole_minus_zeros_; }

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned i) { return doc_.Uint(i); }
    bool Int64(std::int64_t i) { return doc_.Int64(i); }
    bool Uint64(std::uint64_t i) { return doc_.Uint64(i); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        std::string_view t(s, n);
        const char* end = s + n;
        const std::size_t position = numbers_++;
        if (!beyond_.empty()) {
            // The reader hands over the number where it stands in the text.
            const auto offset = static_cast<std::size_t>(s - text_);
            const auto it = std::lower_bound(beyond_.begin(), beyond_.end(), offset);
            if (it != beyond_.end() && it->offset == offset) return doc_.Double(infinity(it->negative));
        }
        if (t == "-0") whole_minus_zeros_.push_back(position);
        if (t.find_first_of(".eE") == std::string_view::npos) {
            if (t[0] != '-') {
                std::uint64_t u;
                if (std::from_chars(s, end, u).ec == std::errc()) return doc_.Uint64(u);
            } else if (t != "-0") {
                std::int64_t i;
                if (std::from_chars(s, end, i).ec == std::errc()) return doc_.Int64(i);
            }
        }
        double d;
        auto r = std::from_chars(s, end, d);
        if (r.ec == std::errc()) return doc_.Double(d);
        if (r.ec == std::errc::result_out_of_range && underflows(t))
            return doc_.Double(t[0] == '-' ? -0.0 : 0.0);
        if (infinity_) return doc_.Double(infinity(t[0] == '-'));
        too_big_ = true;
        return false;
    }
    bool String(const char* s, rapidjson::SizeType n, bool copy) {
        return well_formed(s, n) && doc_.String(s, n, copy);
    }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) {
        return well_formed(s, n) && doc_.Key(s, n, copy);
    }
    bool StartObject() { return enter() && doc_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        --depth_;
        return doc_.EndObject(n);
    }
    bool StartArray() { return enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --depth_;
        return doc_.EndArray(n);
    }

private:
    static double infinity(bool negative) {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }

    // The reader refuses a lone high surrogate escape but decodes a lone low one (\udc00 to
    // \udfff) into the three bytes of a surrogate, which is no UTF-8: such a text could be
    // read but never written and read again. The text itself was checked, so only an escape
    // can bring in the lead byte 0xED of a surrogate.
    bool well_formed(const char* s, rapidjson::SizeType n) {
        if (check_strings_ && std::memchr(s, 0xED, n) && first_invalid_utf8(std::string_view(s, n)) < n) {
            lone_surrogate_ = true;
            return false;
        }
        return true;
    }

    bool enter() {
        if (++depth_ > max_depth_) {
            too_deep_ = true;
            return false;
        }
        return true;
    }

    JsonTreeDocument& doc_;
    std::size_t max_depth_;
    std::size_t depth_ = 0;
    bool check_strings_;
    bool infinity_;
    const char* text_;
    const std::vector<NumberBeyondRange>& beyond_;
    bool too_deep_ = false;
    bool too_big_ = false;
    bool lone_surrogate_ = false;
    std::size_t numbers_ = 0;
    std::vector<std::size_t> whole_minus_zeros_;
};

// Marks the numbers at `positions` (ascending, counted in text order) as the whole number -0:
// a number of every kind at once (see JsonValue). The walk visits values in text order.
void mark_whole_minus_zeros(JsonTreeValue& root, const std::vector<std::size_t>& positions) {
    std::size_t number = 0;
    std::size_t next = 0;
    std::vector<JsonTreeValue*> pending{&root};
    while (!pending.empty() && next < positions.size()) {
        JsonTreeValue* v = pending.back();
        pending.pop_back();
        if (v->IsNumber()) {
            if (number++ == positions[next]) {
                *v = JsonTreeValue(rapidjson::kNumberType);
                ++next;
            }
        } else if (v->IsArray()) {
            for (auto it = v->End(); it != v->Begin();) pending.push_back(--it);
        } else if (v->IsObject()) {
            for (auto i = v->MemberCount(); i > 0;) pending.push_back(&(v->MemberBegin() + --i)->value);
        }
    }
}

// Whether the text holds "\\u" followed by "d" and one of "c" to "f" (either case): the start of
// an escape of a low surrogate, or something that merely looks like one.
bool may_escape_low_surrogate(std::string_view text) {
    for (std::size_t i = text.find('\\'); i != std::string_view::npos; i = text.find('\\', i + 1)) {
        if (text.size() - i < 4 || text[i + 1] != 'u' || (text[i + 2] | 0x20) != 'd') continue;
        const char c = static_cast<char>(text[i + 3] | 0x20);
        if (c >= 'c' && c <= 'f') return true;
    }
    return false;
}

std::string at_offset(std::string_view what, std::size_t offset) {
    std::string out(what);
    out += " (offset ";
    out += std::to_string(offset);
    out += ')';
    return out;
}

}  // namespace

struct JsonParser::Impl {
    explicit Impl(JsonParseOptions o)
        : options(o),
          first_chunk(new char[kFirstChunkBytes]),
          pool(first_chunk.get(), kFirstChunkBytes, kChunkBytes),
          doc(&pool) {}

    ~Impl() { free_buffer(copy); }

    // A copy of the text ending in U+0000 for the reader to parse in place, at least
    // `size + 1` bytes: the strings of the tree are decoded within it and point into it.
    char* copy_of(std::string_view text) {
        if (text.size() + 1 > copy_capacity) {
            free_buffer(copy);
            copy_capacity = 0;
            copy = static_cast<char*>(allocate_buffer(text.size() + 1));
            if (!copy) throw std::bad_alloc();
            copy_capacity = text.size() + 1;
        }
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        return copy;
    }

    JsonParseOptions options;
    char* copy = nullptr;
    std::size_t copy_capacity = 0;
    std::unique_ptr<char[]> first_chunk;
    JsonTreeAllocator pool;
    JsonTreeDocument doc;
    rapidjson::Reader reader;
};

JsonParser::JsonParser(JsonParseOptions options) : impl_(std::make_unique<Impl>(options)) {}
JsonParser::~JsonParser() = default;
JsonParser::JsonParser(JsonParser&&) noexcept = default;
JsonParser& JsonParser::operator=(JsonParser&&) noexcept = default;

Result<JsonValue> JsonParser::parse(std::string_view text) {
    Impl& m = *impl_;
    m.doc.SetNull();
    m.pool.Clear();

    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        return fail(at_offset("Een byte-order mark is niet toegestaan.", 0));

    if (std::size_t bad = first_invalid_utf8(text); bad < text.size())
        return fail(at_offset("Ongeldige UTF-8.", bad));

    const bool escapes_low_surrogate = may_escape_low_surrogate(text);
    std::string respelt;  // the text again, when the reader refused a number
    std::vector<NumberBeyondRange> beyond;
    std::string_view source = text;
    rapidjson::InsituStringStream in(nullptr);
    std::optional<TreeBuilder> builder;
    rapidjson::ParseResult parsed;
    for (bool first = true;; first = false) {
        char* const copy = m.copy_of(source);
        in = rapidjson::InsituStringStream(copy);
        builder.emplace(m.doc, m.options.max_depth, escapes_low_surrogate, m.options.beyond_range_as_infinity,
                        copy, beyond);
        auto generate = [&](JsonTreeDocument&) {
            parsed = m.reader.Parse<kParseFlags | rapidjson::kParseInsituFlag>(in, *builder);
            return !parsed.IsError();
        };
        m.doc.Populate(generate);
        if (!first || !parsed.IsError() || builder->too_big() ||
            parsed.Code() != rapidjson::kParseErrorNumberTooBig)
            break;
        std::optional<std::string> again =
            respell_numbers(text, m.options.beyond_range_as_infinity ? &beyond : nullptr);
        if (!again) break;
        respelt = std::move(*again);
        source = respelt;
        m.doc.SetNull();
        m.pool.Clear();
    }
    if (parsed.IsError()) {
        m.doc.SetNull();
        if (builder->too_big())
            return fail(at_offset(parse_error_text(rapidjson::kParseErrorNumberTooBig), parsed.Offset()));
        if (builder->lone_surrogate())
            return fail(
                at_offset(parse_error_text(rapidjson::kParseErrorStringUnicodeSurrogateInvalid), parsed.Offset()));
        if (builder->too_deep())
            return fail(at_offset("Dieper genest dan " + std::to_string(m.options.max_depth) + " niveaus.",
                                  parsed.Offset()));
        return fail(at_offset(parse_error_text(parsed.Code()), parsed.Offset()));
    }
    // The reader stops after the value (and stops at a U+0000 byte too): only white space
    // may follow, up to the real end of the text.
    for (std::size_t i = in.Tell(); i < source.size(); ++i)
        if (!is_json_space(source[i]))
            return fail(at_offset(parse_error_text(rapidjson::kParseErrorDocumentRootNotSingular), i));
    if (!builder->whole_minus_zeros().empty()) mark_whole_minus_zeros(m.doc, builder->whole_minus_zeros());
    return JsonValue(&m.doc);
}

}  // namespace morvandel
