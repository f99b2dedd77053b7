#pragma once
// Opening a model file from a path.

#include <filesystem>
#include <functional>

#include "core/model/document.hpp"
#include "core/result.hpp"

namespace morvandel {

using DocumentOpener = std::function<Result<Document>(const std::filesystem::path&)>;

// The document stored at `path`; "openen mislukt: {}" with the system's text when the file
// cannot be read.
Result<Document> open_document_at(const std::filesystem::path& path);

// The extension is exactly "pelladoc", letter case included; a name whose only dot starts it
// has no extension.
bool has_model_file_extension(const std::filesystem::path& path);

}  // namespace morvandel
