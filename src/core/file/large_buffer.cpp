#include "core/file/large_buffer.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace morvandel {

void advise_huge_pages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
    if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// In front of every buffer: where its memory starts and, for a mapping, its length (zero for
// heap memory).
struct alignas(16) BufferHeader {
    void* base;
    std::size_t mapped;
};

}  // namespace

void* allocate_buffer(std::size_t bytes) {
    const std::size_t total = bytes + sizeof(BufferHeader);
    if (bytes < kLargeBufferBytes) {
        void* base = std::malloc(total);
        if (!base) return nullptr;
        auto* header = static_cast<BufferHeader*>(base);
        *header = BufferHeader{base, 0};
        return header + 1;
    }
    // Room to start the buffer's first huge page on a huge-page boundary, with the header in
    // the ordinary page before it.
    const std::size_t mapped = total + kHugePage;
    void* base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(base) + sizeof(BufferHeader);
    const std::uintptr_t aligned = (at + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    advise_huge_pages(reinterpret_cast<void*>(aligned), bytes);
    auto* header = reinterpret_cast<BufferHeader*>(aligned) - 1;
    *header = BufferHeader{base, mapped};
    return reinterpret_cast<void*>(aligned);
}

void free_buffer(void* p) {
    if (!p) return;
    const BufferHeader header = *(static_cast<BufferHeader*>(p) - 1);
    if (header.mapped == 0)
        std::free(header.base);
    else
        (void)::munmap(header.base, header.mapped);
}

void populate_pages(void* data, std::size_t bytes) {
#ifdef __linux__
    // MADV_POPULATE_WRITE (Linux 5.14): the pages are made present in one call instead of one
    // fault each; older systems refuse the advice and the pages fault in as they are touched.
    constexpr int kPopulateWrite = 23;
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kPage - 1);
    if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, kPopulateWrite);
#else
    (void)data;
    (void)bytes;
#endif
}

void resize_large(std::string& s, std::size_t size) {
    if (size >= kLargeBufferBytes && size > s.capacity()) {
        const std::size_t kept = s.size();
        s.reserve(size);
        advise_huge_pages(s.data(), s.capacity());
        populate_pages(s.data() + kept, s.capacity() - kept);
    }
    s.resize(size);
}

}  // namespace morvandel
