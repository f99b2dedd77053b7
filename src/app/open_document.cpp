#include "app/open_document.hpp"

#include "core/file/model_file_reader.hpp"

namespace morvandel {

Result<Document> open_document_at(const std::filesystem::path& path) { return open_model_file(path); }

bool has_model_file_extension(const std::filesystem::path& path) {
    return path.extension().native() == ".pelladoc";
}

}  // namespace morvandel
