#pragma once
// The developer panel's log: new entries go in front, and the oldest lines
// fall off the end so that a flood of error lines (a fault that logs every
// frame) neither grows without end nor makes each new line slower to add.
#include <cstddef>
#include <string>
#include <string_view>

class PanelLog {
public:
    static constexpr std::size_t kMaxBytes = 16 * 1024;

    // Puts the entry (one or more lines) in front.
    void Prepend(std::string_view entry);
    void Clear() { text_.clear(); }
    const std::string& text() const { return text_; }

private:
    void Trim();

    std::string text_;
};
