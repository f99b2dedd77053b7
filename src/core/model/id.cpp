#include "core/model/id.hpp"

#include <uuid/uuid.h>

namespace morvandel {

Id Id::new_random() {
    Id id;
    do {
        uuid_generate_random(id.bytes.data());
    } while (id.is_nil());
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
