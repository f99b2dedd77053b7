#include "core/file/json_value.hpp"

#include <limits>
#include <string>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace morvandel {

namespace {

constexpr unsigned kParseFlags = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag |
                                 rapidjson::kParseValidateEncodingFlag | rapidjson::kParseStopWhenDoneFlag;

// Small texts (one line of a model file) fit here, so reading line after line allocates
// nothing once the parser is warm.
constexpr std::size_t kFirstChunkBytes = 64 * 1024;

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Hands the reader's events to the document, counts the nesting, and gives the integer
// literal -0 its sign back (RapidJSON reports it as the integer 0).
class TreeBuilder {
public:
    TreeBuilder(rapidjson::Document& doc, const rapidjson::MemoryStream& in, std::size_t max_depth)
        : doc_(doc), in_(in), max_depth_(max_depth) {}

    bool too_deep() const { return too_deep_; }

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) {
        if (i == 0 && negative_zero()) return doc_.Double(-0.0);
        return doc_.Int(i);
    }
    bool Uint(unsigned i) { return doc_.Uint(i); }
    bool Int64(std::int64_t i) { return doc_.Int64(i); }
    bool Uint64(std::uint64_t i) { return doc_.Uint64(i); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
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
    bool enter() {
        if (++depth_ > max_depth_) {
            too_deep_ = true;
            return false;
        }
        return true;
    }
    // The reader has just taken the literal; an integer 0 came from "0" or "-0".
    bool negative_zero() const {
        std::size_t end = in_.Tell();
        return end >= 2 && in_.begin_[end - 2] == '-';
    }

    rapidjson::Document& doc_;
    const rapidjson::MemoryStream& in_;
    std::size_t max_depth_;
    std::size_t depth_ = 0;
    bool too_deep_ = false;
};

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
        : options(o), first_chunk(new char[kFirstChunkBytes]), pool(first_chunk.get(), kFirstChunkBytes),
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

    rapidjson::MemoryStream in(text.data(), text.size());
    TreeBuilder builder(m.doc, in, m.options.max_depth);
    rapidjson::ParseResult parsed;
    auto generate = [&](rapidjson::Document&) {
        parsed = m.reader.Parse<kParseFlags>(in, builder);
        return !parsed.IsError();
    };
    m.doc.Populate(generate);
    if (parsed.IsError()) {
        m.doc.SetNull();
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
