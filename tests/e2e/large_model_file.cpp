// Writes a model file of some 30 MB for the window tests, its first view "Breed" a row of
// nodes 15,000 wide and 2,000 high: a picture of about 30,000 by 4,000 pixels, whose JPG
// takes some 460 MB of memory to make. 50,000 more elements carry half a kilobyte of
// documentation each.

#include <cstdio>
#include <string>

#include "core/file/model_file_writer.hpp"
#include "support/document_builder.hpp"

int main(int argc, char** argv) {
    using namespace morvandel;
    if (argc != 2) {
        std::fprintf(stderr, "usage: large_model_file FILE\n");
        return 2;
    }
    testing::DocumentBuilder b;
    b.doc.model.name = "Groot";
    const std::size_t v = b.view("Breed");
    for (int i = 0; i < 40; ++i)
        b.place(v, b.element(ElementType::Process, "Stap " + std::to_string(i + 1)),
                Rect::from_min_size({static_cast<float>(i * 360), i % 2 == 0 ? 0.0f : 1840.0f}, 140, 60));
    const std::string text(500, 'o');
    for (int i = 0; i < 50000; ++i)
        b.element(ElementType::ApplicationComponent, "Onderdeel " + std::to_string(i), "Omschrijving " + text);
    if (auto written = write_model_file(argv[1], b.doc); !written) {
        std::fprintf(stderr, "%s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
