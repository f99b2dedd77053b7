#pragma once
// Code run under a limit of the address space, as on a machine short of memory (in a death
// test's process of its own), and a view whose picture takes hundreds of megabytes.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include <cstdlib>
#include <string>

#include "support/document_builder.hpp"

namespace morvandel::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Why a test under a limit of the address space does not run in this build.
inline constexpr const char* kNoLimitUnderAddressSanitizer =
    "AddressSanitizer reserves terabytes of address space at start: no process of this build runs under a "
    "limit of the address space";

// The bytes of address space this process has mapped now.
inline std::uint64_t mapped_bytes() {
    std::uint64_t pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Limits this process's address space to `bytes` (the soft limit, so that
// lift_address_space_limit can take it back); ends the process with status 2 when it cannot.
inline void limit_address_space(rlim_t bytes) {
    rlimit as{};
    if (getrlimit(RLIMIT_AS, &as) != 0) std::_Exit(2);
    as.rlim_cur = bytes;
    if (setrlimit(RLIMIT_AS, &as) != 0) std::_Exit(2);
}

inline void lift_address_space_limit() {
    rlimit as{};
    if (getrlimit(RLIMIT_AS, &as) != 0) std::_Exit(2);
    as.rlim_cur = as.rlim_max;
    if (setrlimit(RLIMIT_AS, &as) != 0) std::_Exit(2);
}

// A document of one view, "Breed", whose picture is some 20,000 by 3,000 pixels: 240 MB of
// pixels at once, 180 MB as the JPG encoder holds them, little more than the bands for a PNG.
inline Document wide_view_document() {
    DocumentBuilder b;
    const std::size_t v = b.view("Breed");
    b.place(v, b.element(ElementType::Process, "Begin"), Rect{{0, 0}, {140, 60}});
    b.place(v, b.element(ElementType::Process, "Eind"), Rect::from_min_size({9860, 1440}, 140, 60));
    return std::move(b.doc);
}

}  // namespace morvandel::testing
