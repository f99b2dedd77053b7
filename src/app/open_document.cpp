#include "app/open_document.hpp"

#include "platform/atomic_file.hpp"

namespace morvandel {

Result<Document> open_document_at(const std::filesystem::path& path) {
    auto text = read_whole_file(path);
    if (!text) return fail("openen mislukt: " + text.error());
    // The model file reader joins here.
    return fail("openen mislukt: modelbestanden kunnen nog niet gelezen worden");
}

bool has_model_file_extension(const std::filesystem::path& path) {
    return path.extension().native() == ".pelladoc";
}

}  // namespace morvandel
