#pragma once
// The system clipboard, plain text only.

#include <optional>
#include <string>
#include <string_view>

namespace morvandel {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void set_text(std::string_view text) = 0;
    // Nothing when the clipboard holds no text.
    virtual std::optional<std::string> get_text() = 0;
};

}  // namespace morvandel
