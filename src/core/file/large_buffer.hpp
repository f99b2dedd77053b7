#pragma once
// Large buffers (whole documents, whole files). Touching fresh memory for the first time costs
// a page fault for every 4 KiB page, which on some machines costs far more than filling the
// page; a text of tens of megabytes then takes longer to place than to write. Where the
// system offers them, such buffers are backed by huge pages: a few faults instead of
// thousands. The advice changes no content and is ignored where it is not supported.

#include <cstddef>
#include <string>

namespace morvandel {

// From this size on a buffer is worth the advice.
inline constexpr std::size_t kLargeBufferBytes = std::size_t{4} << 20;

// Asks for huge pages behind the whole 2 MiB pages inside [data, data + bytes); best before
// the memory is first touched.
void advise_huge_pages(void* data, std::size_t bytes);

// Memory of at least `bytes` (none when the system has none): from the heap below
// kLargeBufferBytes, and from its own mapping with the advice above it. Freed only by
// `free_buffer`.
void* allocate_buffer(std::size_t bytes);
void free_buffer(void* p);

// Makes the pages inside [data, data + bytes) present at once, where the system can: far
// cheaper than a fault for each page on first touch. Changes no content.
void populate_pages(void* data, std::size_t bytes);

// `s.resize(size)`, with fresh storage of a large size advised and made present before it is
// touched.
void resize_large(std::string& s, std::size_t size);

}  // namespace morvandel
