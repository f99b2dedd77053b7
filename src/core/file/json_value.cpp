#include "core/file/json_value.hpp"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

// UTF-8 is checked over the whole text before parsing (`first_invalid_utf8`), faster than the
// reader's own check inside strings; outside strings only ASCII can be valid JSON anyway. The reader checks
// the form of numbers and hands over their text, which `std::from_chars` converts to the nearest value:
// RapidJSON 1.1.0's own full-precision conversion reads out of bounds, or gives a wrong value, for some
// numbers with many digits and a large negative exponent, and it drops the sign of the integer -0.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag |
                                 rapidjson::kParseNumbersAsStringsFlag;

// Small texts (one line of a model file) fit here, so reading line after line allocates
// nothing once the parser is warm.
constexpr std::size_t kFirstChunkBytes = 64 * 1024;

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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

// Hands the reader's events to the document, counts the nesting, and turns the text of every
// number into its value: a whole number that fits in 64 bits stays whole, -0 and every
// other number become a double.
class TreeBuilder {
public:
    // `escapes_low_surrogate`: the text may hold an escape of a low surrogate; without one no
    // string needs the check below.
    TreeBuilder(rapidjson::Document& doc, std::size_t max_depth, bool escapes_low_surrogate)
        : doc_(doc), max_depth_(max_depth), check_strings_(escapes_low_surrogate) {}

    bool too_deep() const { return too_deep_; }
    bool too_big() const { return too_big_; }
    bool lone_surrogate() const { return lone_surrogate_; }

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

    rapidjson::Document& doc_;
    std::size_t max_depth_;
    std::size_t depth_ = 0;
    bool check_strings_;
    bool too_deep_ = false;
    bool too_big_ = false;
    bool lone_surrogate_ = false;
};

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
          pool(first_chunk.get(), kFirstChunkBytes),
          doc(&pool) {}

    JsonParseOptions options;
    std::unique_ptr<char[]> first_chunk;
    rapidjson::MemoryPoolAllocator<> pool;
    rapidjson::Document doc;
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
        return fail(at_offset("A byte-order mark is not allowed.", 0));

    if (std::size_t bad = first_invalid_utf8(text); bad < text.size())
        return fail(at_offset("Invalid UTF-8.", bad));

    rapidjson::MemoryStream in(text.data(), text.size());
    TreeBuilder builder(m.doc, m.options.max_depth, may_escape_low_surrogate(text));
    rapidjson::ParseResult parsed;
    auto generate = [&](rapidjson::Document&) {
        parsed = m.reader.Parse<kParseFlags>(in, builder);
        return !parsed.IsError();
    };
    m.doc.Populate(generate);
    if (parsed.IsError()) {
        m.doc.SetNull();
        if (builder.too_big())
            return fail(
                at_offset(rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig), parsed.Offset()));
        if (builder.lone_surrogate())
            return fail(
                at_offset(rapidjson::GetParseError_En(rapidjson::kParseErrorStringUnicodeSurrogateInvalid),
                          parsed.Offset()));
        if (builder.too_deep())
            return fail(at_offset("Nesting deeper than " + std::to_string(m.options.max_depth) + " levels.",
                                  parsed.Offset()));
        return fail(at_offset(rapidjson::GetParseError_En(parsed.Code()), parsed.Offset()));
    }
    // The reader stops after the value (and stops at a U+0000 byte too): only white space
    // may follow, up to the real end of the text.
    for (std::size_t i = in.Tell(); i < text.size(); ++i)
        if (!is_json_space(text[i]))
            return fail(at_offset("The document root must not be followed by other values.", i));
    return JsonValue(&m.doc);
}

}  // namespace morvandel
