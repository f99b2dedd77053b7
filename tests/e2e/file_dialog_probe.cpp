// Runs one GTK file dialog of the program and prints its answer: "chosen <path>" or
// "cancelled".
//   file_dialog_probe open | save <proposed name> | folder
#include <cstdio>
#include <cstring>

#include "platform/gtk_file_dialogs.hpp"

int main(int argc, char** argv) {
    using morvandel::FileType;
    if (argc < 2) return 2;
    morvandel::GtkFileDialogs dialogs;
    const std::vector<FileType> types{{"ArchiMate-model", {"pelladoc"}}};
    std::optional<std::filesystem::path> answer;
    if (std::strcmp(argv[1], "open") == 0)
        answer = dialogs.open_file(types);
    else if (std::strcmp(argv[1], "save") == 0 && argc == 3)
        answer = dialogs.save_file(argv[2], types);
    else if (std::strcmp(argv[1], "folder") == 0)
        answer = dialogs.pick_folder();
    else
        return 2;
    if (answer)
        std::printf("chosen %s\n", answer->c_str());
    else
        std::printf("cancelled\n");
    return 0;
}
