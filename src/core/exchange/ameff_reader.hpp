#pragma once
// The ArchiMate Exchange Format reader: the text of an exchange file into a new document,
// with messages that name what could not be taken over.

#include <string>
#include <string_view>
#include <vector>

#include "core/model/document.hpp"
#include "core/result.hpp"

namespace morvandel {

struct AmeffImport {
    Document document;                  // new ids throughout; normalised
    std::vector<std::string> messages;  // in the order they arose; empty when all was taken over
};

// Reads a whole exchange file. Elements of types the model lacks, relationships with a
// missing end and relationships the relationship table refuses are passed over with a
// message, and so is a cost that is no number or lies beyond the finite range
// ("kosten \"{value}\" van \"{name}\" overgeslagen (geen getal)", "... (getal te groot)"; the
// element stays, without cost); other unreadable parts are passed over silently. Fails, with the Dutch text, only
// when the text is not well-formed XML ("leeg bestand", "ongeldige XML: {}", an attribute
// error) or its root is not a model ("dit is geen ArchiMate Exchange Format-bestand"), and
// when the memory to hold what it reads runs out ("openen mislukt: onvoldoende geheugen").
Result<AmeffImport> read_ameff(std::string_view text);

}  // namespace morvandel
