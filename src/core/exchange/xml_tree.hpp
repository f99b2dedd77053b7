#pragma once
// A small element tree built from an XML text, with the few lookups the exchange-format
// reader needs. Names are local names: a namespace prefix is dropped, namespaces play no
// part.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"

namespace morvandel {

class XmlElement {
public:
    std::string name;                  // local name of the tag
    std::vector<XmlElement> children;  // in document order
    std::string text;                  // all character data directly inside, in order
    // Local name to normalised value; a later attribute with the same local name replaced
    // the earlier one in place.
    std::vector<std::pair<std::string, std::string>> attributes;

    XmlElement() = default;
    explicit XmlElement(std::string local_name) : name(std::move(local_name)) {}
    XmlElement(XmlElement&&) noexcept = default;
    XmlElement& operator=(XmlElement&&) noexcept = default;
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;
    // Frees the subtree with a work list, so that a deeply nested tree cannot exhaust the
    // stack.
    ~XmlElement();

    // The first child with that local name, or none.
    const XmlElement* child(std::string_view local_name) const;
    // The text of the first child with that local name, without white space at either end;
    // empty when there is no such child.
    std::string child_text(std::string_view local_name) const;
    // The value of the attribute with that local name, or none.
    std::optional<std::string_view> attribute(std::string_view local_name) const;

    // Sets an attribute; an existing one of the same local name gets the new value.
    void set_attribute(std::string local_name, std::string value);
};

// The part of a tag or attribute name after its first colon; the whole name without one.
std::string_view xml_local_name(std::string_view qualified_name);

// Builds the tree of a whole text (UTF-8 whatever the declaration says) and answers its
// root element. Elements may nest to any depth: the open elements wait on a list, and every
// walk over the tree (freeing it included) uses a work list, never recursion. Failures:
// "leeg bestand" when the text holds no element; "ongeldige XML: {}" with the parser's
// description (a mismatched or missing end tag, a second top-level element, a character that
// XML forbids, ...); the bare
// description for an attribute that cannot be read (a duplicate name, a reference to an
// entity other than lt, gt, amp, quot and apos). References to other entities in character
// data add nothing; entities declared in a document type are never expanded there and
// external entities are never loaded. When the memory runs out: "openen mislukt: onvoldoende
// geheugen".
Result<XmlElement> build_xml_tree(std::string_view text);

// The attribute read as a decimal floating-point number (optional sign, digits with an
// optional point, optional exponent); 0 when it is missing, does not read as a whole, has
// blanks around it, or is not a finite 32-bit value (infinity, not-a-number, overflow).
float parse_f32_attribute(const XmlElement& element, std::string_view local_name);

}  // namespace morvandel
