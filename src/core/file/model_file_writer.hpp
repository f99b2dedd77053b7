#pragma once
// Saving a document as a model file: the header, the model line, then folders, views,
// elements and relationships, each group sorted by id, then the nodes, connections, view
// references and notes of every view in view-id order. The same document always gives the
// same bytes, and a change touches only the lines of the records it changed.

#include <filesystem>
#include <string>

#include "core/file/file_identity.hpp"
#include "core/model/document.hpp"
#include "core/result.hpp"

namespace morvandel {

// The whole text of the model file. The document is neither changed nor reordered.
std::string model_file_text(const Document& document);

// Stores the model file text as the whole content of the file at `path`, atomically: on a
// failure ("opslaan mislukt: {}" with the system's text, or "onvoldoende geheugen" when the
// memory left cannot hold the text) the old file is left as it was.
// `identity` gets the identity of the file written, as `write_file_atomically` gives it.
Result<void> write_model_file(const std::filesystem::path& path, const Document& document,
                              std::optional<FileIdentity>* identity = nullptr);

}  // namespace morvandel
