/*
 * Hands a path to the model file reader, condenses the reader's messages into one status line and
 * tests a file name's extension.
 */
#include "app/open_document.hpp"

#include "core/file/model_file_reader.hpp"

namespace morvandel {

Result<Document> open_document_at(const std::filesystem::path& path, std::vector<std::string>* left_out) {
    return open_model_file(path, left_out);
}

std::optional<std::string> left_out_status(const std::vector<std::string>& left_out) {
    if (left_out.empty()) return std::nullopt;
    std::string status = left_out.front();
    // Three messages give the first plus "; en nog 2 meldingen".
    if (const std::size_t more = left_out.size() - 1; more > 0)
        status += "; en nog " + std::to_string(more) + (more == 1 ? " melding" : " meldingen");
    return status;
}

bool has_model_file_extension(const std::filesystem::path& path) {
    // extension() keeps the dot.
    return path.extension().native() == ".pelladoc";
}

}  // namespace morvandel
