#include "core/exchange/xml_tree.hpp"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <unordered_map>

#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

// Frees the subtree below `root` without any memory of its own, leaf by leaf from the end of
// the last path down; slower than the work list, for when that list cannot grow.
void free_in_place(XmlElement& root) noexcept {
    while (!root.children.empty()) {
        XmlElement* parent = &root;
        while (!parent->children.back().children.empty()) parent = &parent->children.back();
        parent->children.pop_back();  // a leaf
    }
}

}  // namespace

XmlElement::~XmlElement() {
    if (children.empty()) return;
    std::vector<XmlElement> pending = std::move(children);
    while (!pending.empty()) {
        XmlElement last = std::move(pending.back());
        pending.pop_back();
        try {
            for (auto& c : last.children) pending.push_back(std::move(c));
        } catch (const std::bad_alloc&) {
            // A destructor must not fail: what the list could not take is freed where it is.
            free_in_place(last);
        }
        last.children.clear();  // moved-from shells without children
    }
}

const XmlElement* XmlElement::child(std::string_view local_name) const {
    for (const auto& c : children)
        if (c.name == local_name) return &c;
    return nullptr;
}

std::string XmlElement::child_text(std::string_view local_name) const {
    const XmlElement* c = child(local_name);
    if (!c) return {};
    return std::string(trim_white_space(c->text));
}

std::optional<std::string_view> XmlElement::attribute(std::string_view local_name) const {
    for (const auto& [key, value] : attributes)
        if (key == local_name) return std::string_view(value);
    return std::nullopt;
}

void XmlElement::set_attribute(std::string local_name, std::string value) {
    for (auto& [key, old] : attributes) {
        if (key == local_name) {
            old = std::move(value);
            return;
        }
    }
    attributes.emplace_back(std::move(local_name), std::move(value));
}

std::string_view xml_local_name(std::string_view qualified_name) {
    const auto colon = qualified_name.find(':');
    return colon == std::string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
}

namespace {

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

// The failure when the memory runs out while the tree is built.
constexpr const char* kOutOfMemoryText = "openen mislukt: onvoldoende geheugen";

// Up to this many attributes a tag's attributes are collected by walking the earlier ones.
constexpr std::size_t kFewAttributes = 16;

struct Builder {
    XML_Parser parser = nullptr;
    std::string_view input;
    std::vector<XmlElement> stack;  // stack[0] is the unnamed container
    bool element_seen = false;
    // Set when a handler stops the parser; the text is the whole failure text.
    std::optional<std::string> failure;

    std::string position() const {
        return " at line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
               std::to_string(XML_GetCurrentColumnNumber(parser) + 1);
    }

    void stop(std::string text) {
        if (!failure) failure = std::move(text);
        XML_StopParser(parser, XML_FALSE);
    }

    // The parser expands entities declared in a document type inside attribute values and
    // passes over undeclared ones silently; the raw bytes of the tag show what was written.
    // Only character references and the five predefined entities may stand there.
    std::optional<std::string> foreign_entity_in_tag() const {
        const auto index = XML_GetCurrentByteIndex(parser);
        const int count = XML_GetCurrentByteCount(parser);
        if (index < 0 || count <= 0 || static_cast<std::size_t>(index) >= input.size()) return std::nullopt;
        const std::string_view tag =
            input.substr(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
        std::size_t pos = 0;
        while ((pos = tag.find('&', pos)) != std::string_view::npos) {
            ++pos;
            if (pos < tag.size() && tag[pos] == '#') continue;
            const auto end = tag.find(';', pos);
            const std::string_view name = tag.substr(pos, end == std::string_view::npos ? 0 : end - pos);
            if (name != "lt" && name != "gt" && name != "amp" && name != "quot" && name != "apos")
                return "reference to entity \"" + std::string(name) +
                       "\" in an attribute value (only lt, gt, amp, quot and apos are allowed)";
        }
        return std::nullopt;
    }

    // A handler that runs out of memory stops the parser: an exception must not pass through
    // the parser's C code.
    template <class F>
    static void guarded(void* user, F&& handle) {
        auto& b = *static_cast<Builder*>(user);
        try {
            handle(b);
        } catch (const std::bad_alloc&) {
            b.failure.reset();
            b.stop(kOutOfMemoryText);
        }
    }

    static void on_start(void* user, const XML_Char* name, const XML_Char** attrs) {
        guarded(user, [&](Builder& b) { b.start(name, attrs); });
    }
    static void on_end(void* user, const XML_Char*) {
        guarded(user, [](Builder& b) { b.end(); });
    }
    static void on_text(void* user, const XML_Char* s, int len) {
        guarded(user, [&](Builder& b) { b.text(s, len); });
    }

    void start(const XML_Char* name, const XML_Char** attrs) {
        Builder& b = *this;
        if (b.failure) return;
        b.element_seen = true;
        if (auto bad = b.foreign_entity_in_tag()) {
            b.stop(*bad + b.position());
            return;
        }
        XmlElement e{std::string(xml_local_name(name))};
        std::size_t count = 0;
        while (attrs[2 * count]) ++count;
        e.attributes.reserve(count);
        if (count <= kFewAttributes) {
            for (const XML_Char** a = attrs; a[0]; a += 2)
                e.set_attribute(std::string(xml_local_name(a[0])), a[1]);
        } else {
            // Many attributes: a later one of the same local name is found by hashing, not by
            // a walk over the earlier ones. The keys point into the names of the parser's
            // attributes, which live until this handler returns.
            std::unordered_map<std::string_view, std::size_t> at;
            at.reserve(count);
            for (const XML_Char** a = attrs; a[0]; a += 2) {
                const std::string_view local = xml_local_name(a[0]);
                const auto [it, fresh] = at.try_emplace(local, e.attributes.size());
                if (fresh)
                    e.attributes.emplace_back(std::string(local), a[1]);
                else
                    e.attributes[it->second].second = a[1];
            }
        }
        b.stack.push_back(std::move(e));
    }

    void end() {
        Builder& b = *this;
        if (b.failure) return;
        if (b.stack.size() <= 1) {
            b.stop("ongeldige XML: te veel sluittags");
            return;
        }
        XmlElement done = std::move(b.stack.back());
        b.stack.pop_back();
        b.stack.back().children.push_back(std::move(done));
    }

    void text(const XML_Char* s, int len) {
        Builder& b = *this;
        if (b.failure || len <= 0) return;
        b.stack.back().text.append(s, static_cast<std::size_t>(len));
    }

    // Receives what no other handler takes: declarations, comments, processing
    // instructions and references to entities other than the predefined five. Having it
    // set keeps the parser from expanding internal entities in character data.
    static void on_default(void*, const XML_Char*, int) {}
};

bool is_attribute_error(XML_Error code) {
    return code == XML_ERROR_DUPLICATE_ATTRIBUTE || code == XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF ||
           code == XML_ERROR_BINARY_ENTITY_REF;
}

}  // namespace

Result<XmlElement> build_xml_tree(std::string_view text) {
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser) return fail(kOutOfMemoryText);
    Builder b;
    b.parser = parser.get();
    b.input = text;
    b.stack.emplace_back();

    XML_SetUserData(b.parser, &b);
    XML_SetElementHandler(b.parser, &Builder::on_start, &Builder::on_end);
    XML_SetCharacterDataHandler(b.parser, &Builder::on_text);
    XML_SetDefaultHandler(b.parser, &Builder::on_default);
    XML_SetParamEntityParsing(b.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // Behave as if an external subset existed (it is never loaded: there is no handler for
    // external entities), so that a reference to an undeclared entity in character data is
    // passed over instead of failing.
    XML_UseForeignDTD(b.parser, XML_TRUE);

    constexpr std::size_t chunk = std::size_t{1} << 30;
    std::size_t offset = 0;
    XML_Status status = XML_STATUS_OK;
    do {
        const std::size_t n = std::min(chunk, text.size() - offset);
        const bool last = offset + n == text.size();
        status = XML_Parse(b.parser, text.data() + offset, static_cast<int>(n), last ? XML_TRUE : XML_FALSE);
        offset += n;
    } while (status == XML_STATUS_OK && offset < text.size());

    if (b.failure) return fail(*b.failure);
    if (status != XML_STATUS_OK) {
        const XML_Error code = XML_GetErrorCode(b.parser);
        if (code == XML_ERROR_NO_ELEMENTS && !b.element_seen) return fail("leeg bestand");
        if (code == XML_ERROR_NO_MEMORY) return fail(kOutOfMemoryText);
        std::string description = XML_ErrorString(code) ? XML_ErrorString(code) : "unknown error";
        description += b.position();
        if (is_attribute_error(code)) return fail(std::move(description));
        return fail("ongeldige XML: " + description);
    }
    XmlElement& top = b.stack.back();
    if (top.children.empty()) return fail("leeg bestand");
    XmlElement root = std::move(top.children.back());
    return root;
}

float parse_f32_attribute(const XmlElement& element, std::string_view local_name) {
    const auto value = element.attribute(local_name);
    if (!value || value->empty()) return 0.0f;
    std::string_view v = *value;
    // from_chars takes a leading minus but no plus; "+-1" must stay unreadable.
    if (v.front() == '+') {
        v.remove_prefix(1);
        if (v.empty() || v.front() == '-') return 0.0f;
    }
    float out = 0.0f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out, std::chars_format::general);
    if (ec != std::errc() || end != v.data() + v.size()) return 0.0f;
    if (!std::isfinite(out)) return 0.0f;
    return out;
}

}  // namespace morvandel
