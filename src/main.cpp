// Morvandel: the window comes with the application shell; until then this only reports.
#include <cstdio>

#include "core/model/document.hpp"

int main() {
    auto doc = morvandel::Document::new_default();
    std::printf("Morvandel: model core built (%s, %zu view). The window is not built yet.\n",
                doc.model.name.c_str(), doc.diagrams.size());
    return 0;
}
