/*
 * Gives tests small ids, file contents and test data paths, and checks XML text against a schema
 * by running xmllint as a child process. The text goes through a temporary file, and the exit
 * status and printed messages come back together, so that a failed expectation can show why the
 * text was refused.
 */
#pragma once
// Helpers shared by the exchange-format tests.

#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/model/id.hpp"

namespace morvandel::test {

// An id whose last byte is n: "00000000-0000-0000-0000-0000000000nn".
inline Id small_id(std::uint8_t n) {
    Id id;
    id.bytes[15] = n;
    return id;
}

inline std::string read_file(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::filesystem::path testdata(const std::string& relative) {
    return std::filesystem::path(MORVANDEL_TESTDATA_DIR) / relative;
}

struct Validation {
    // Stays -1 when xmllint could not be started or did not exit normally, so 0 always means a
    // completed run that accepted the text.
    int status = -1;
    std::string output;
};

// Runs xmllint with the ArchiMate 3.1 exchange schemas over the text (written to a
// temporary file), offline, without libxml2's default limits on depth and size.
inline Validation validate_against_schema(const std::string& text) {
    const auto dir = std::filesystem::temp_directory_path();
    // The process id keeps test processes running side by side from sharing a file.
    const auto file = dir / ("morvandel-ameff-" + std::to_string(::getpid()) + "-" +
                             std::to_string(reinterpret_cast<std::uintptr_t>(&text)) + ".xml");
    {
        // The inner scope closes the stream, which flushes the text to disk before xmllint opens
        // the file.
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    const std::string schema = testdata("xsd/archimate-3.1/exchange-with-metadata.xsd").string();
    const std::string command =
        "xmllint --huge --noout --nonet --schema '" + schema + "' '" + file.string() + "' 2>&1";
    Validation v;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), buf.size(), p)) v.output += buf.data();
        // pclose returns a wait status, whose exit code is meaningful only after a normal exit.
        const int rc = ::pclose(p);
        v.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::filesystem::remove(file);
    return v;
}

#define EXPECT_SCHEMA_VALID(text)                                         \
    do {                                                                  \
        const auto v_ = ::morvandel::test::validate_against_schema(text); \
        EXPECT_EQ(v_.status, 0) << v_.output;                             \
    } while (0)

}  // namespace morvandel::test
