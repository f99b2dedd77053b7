#pragma once
// Opening a model file from a path.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/document.hpp"
#include "core/result.hpp"

namespace morvandel {

// Opens the model file at the path; the messages of what was left out go to the list.
using DocumentOpener =
    std::function<Result<Document>(const std::filesystem::path&, std::vector<std::string>* left_out)>;

// The document stored at `path`; "openen mislukt: {}" with the system's text when the file
// cannot be read. `left_out` gets the messages of what the reader left out.
Result<Document> open_document_at(const std::filesystem::path& path, std::vector<std::string>* left_out);

// What the status bar shows after a model file was opened: none when nothing was left out,
// else the first message, followed by "; en nog {n} melding(en)" when there are more.
std::optional<std::string> left_out_status(const std::vector<std::string>& left_out);

// The extension is exactly "pelladoc", letter case included; a name whose only dot starts it
// has no extension.
bool has_model_file_extension(const std::filesystem::path& path);

}  // namespace morvandel
