#include "core/model/id.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace morvandel {

namespace {

// Random bytes from the kernel, fetched a few kilobytes at a time: one system call per
// 256 ids instead of several per id keeps bulk imports fast.
class RandomPool {
public:
    void fill(std::uint8_t* out, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (next_ == sizeof(buffer_)) refill();
            out[i] = buffer_[next_++];
        }
    }

private:
    void refill() {
        std::size_t got = 0;
        while (got < sizeof(buffer_)) {
            ssize_t r = getrandom(buffer_ + got, sizeof(buffer_) - got, 0);
            if (r < 0) {
                if (errno == EINTR) continue;
                std::abort();  // no source of randomness: ids could collide
            }
            got += static_cast<std::size_t>(r);
        }
        next_ = 0;
    }

    std::uint8_t buffer_[4096];
    std::size_t next_ = sizeof(buffer_);
};

}  // namespace

Id Id::new_random() {
    thread_local RandomPool pool;
    Id id;
    pool.fill(id.bytes.data(), id.bytes.size());
    id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);  // version 4
    id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return id;
}

std::string Id::to_string() const {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 0xF]);
    }
    return out;
}

}  // namespace morvandel
