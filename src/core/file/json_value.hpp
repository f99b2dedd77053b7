#pragma once
// Reading JSON text into a tree of values. Objects keep their members in text order,
// repeated keys included, so a record reader can refuse a key given twice.
//
// The tree is RapidJSON's; `JsonValue` is a small read-only view of one of its nodes that
// the record readers walk. A `JsonParser` owns the tree of its last parse: every view it
// handed out stays valid until its next `parse` or its end.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include <rapidjson/document.h>

#include "core/file/large_buffer.hpp"
#include "core/result.hpp"

namespace morvandel {

// The memory of a parsed tree: RapidJSON's pool, whose large chunks (those of whole
// documents) are advised as large buffers.
class JsonChunkAllocator {
public:
    static const bool kNeedFree = true;
    void* Malloc(std::size_t size) { return size == 0 ? nullptr : allocate_buffer(size); }
    void* Realloc(void* p, std::size_t old_size, std::size_t size) {
        if (size == 0) {
            free_buffer(p);
            return nullptr;
        }
        void* q = allocate_buffer(size);
        if (q && p) std::memcpy(q, p, old_size < size ? old_size : size);
        free_buffer(p);
        return q;
    }
    static void Free(void* p) { free_buffer(p); }
};
using JsonTreeAllocator = rapidjson::MemoryPoolAllocator<JsonChunkAllocator>;
using JsonTreeValue = rapidjson::GenericValue<rapidjson::UTF8<>, JsonTreeAllocator>;
using JsonTreeDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, JsonTreeAllocator>;

enum class JsonKind : std::uint8_t { Null, Bool, Integer, Float, String, Array, Object };

class JsonValue {
public:
    struct Member;

    JsonValue() = default;
    explicit JsonValue(const JsonTreeValue* v) : v_(v) {}

    JsonKind kind() const {
        switch (v_->GetType()) {
            case rapidjson::kNullType:
                return JsonKind::Null;
            case rapidjson::kFalseType:
            case rapidjson::kTrueType:
                return JsonKind::Bool;
            case rapidjson::kStringType:
                return JsonKind::String;
            case rapidjson::kArrayType:
                return JsonKind::Array;
            case rapidjson::kObjectType:
                return JsonKind::Object;
            case rapidjson::kNumberType:
                break;
        }
        return v_->IsDouble() && !is_whole_minus_zero() ? JsonKind::Float : JsonKind::Integer;
    }
    bool is_null() const { return v_->IsNull(); }
    bool is_bool() const { return v_->IsBool(); }
    bool is_string() const { return v_->IsString(); }
    bool is_array() const { return v_->IsArray(); }
    bool is_object() const { return v_->IsObject(); }
    bool is_number() const { return v_->IsNumber(); }
    // A number written without fraction or exponent that fits in 64 bits, signed or not; -0
    // is the signed integer 0.
    bool is_integer() const { return v_->IsNumber() && (!v_->IsDouble() || is_whole_minus_zero()); }
    // An integer from 0 to 2^64 - 1, written without a minus sign.
    bool is_u64() const { return v_->IsUint64() && !is_whole_minus_zero(); }
    // An integer from -2^63 to 2^63 - 1.
    bool is_i64() const { return v_->IsInt64(); }

    bool as_bool() const { return v_->GetBool(); }
    // The decoded text, by length: it may hold U+0000.
    std::string_view as_string() const { return {v_->GetString(), v_->GetStringLength()}; }
    std::uint64_t as_u64() const { return v_->GetUint64(); }
    std::int64_t as_i64() const { return v_->GetInt64(); }
    // Any number as the nearest 64-bit float; -0 keeps its sign.
    double as_f64() const { return is_whole_minus_zero() ? -0.0 : v_->GetDouble(); }

    // The items of an array or the members of an object.
    std::size_t size() const { return v_->IsArray() ? v_->Size() : v_->MemberCount(); }
    // Item i of an array.
    JsonValue item(std::size_t i) const { return JsonValue(&(*v_)[static_cast<rapidjson::SizeType>(i)]); }
    // Member i of an object, in text order.
    inline Member member(std::size_t i) const;

private:
    // The parser marks the number -0 (written without fraction or exponent) as a number of
    // every kind at once, which no other value is: 0 as an integer, -0.0 as a float.
    bool is_whole_minus_zero() const { return v_->IsDouble() && v_->IsInt64(); }

    const JsonTreeValue* v_ = nullptr;
};

struct JsonValue::Member {
    std::string_view key;
    JsonValue value;
};

inline JsonValue::Member JsonValue::member(std::size_t i) const {
    const auto& m = v_->MemberBegin()[static_cast<std::ptrdiff_t>(i)];
    return Member{{m.name.GetString(), m.name.GetStringLength()}, JsonValue(&m.value)};
}

struct JsonParseOptions {
    // Arrays and objects may nest this deep; one level deeper is a fault.
    std::size_t max_depth = 128;
    // A number beyond the range of 64-bit floats (1e400, a whole number of 400 digits): false
    // makes it a fault; true reads it as an infinity of its sign, for the reader of the record
    // to decide on. A number too small to tell from zero is zero either way.
    bool beyond_range_as_infinity = false;
};

class JsonParser {
public:
    explicit JsonParser(JsonParseOptions options = {});
    ~JsonParser();
    JsonParser(JsonParser&&) noexcept;
    JsonParser& operator=(JsonParser&&) noexcept;

    // Reads one JSON value from the whole text: white space (space, tab, line feed,
    // carriage return) may stand around it, nothing else. Strings must be valid UTF-8; a
    // leading byte-order mark is refused. The fault text names what is wrong, in Dutch, and the
    // byte offset where it was found ("Ongeldige waarde. (offset 7)"). The value lives until the
    // next parse.
    Result<JsonValue> parse(std::string_view text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace morvandel
