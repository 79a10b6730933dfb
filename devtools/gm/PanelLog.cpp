#include "devtools/gm/PanelLog.h"

void PanelLog::Prepend(std::string_view entry) {
    text_.insert(0, entry);
    Trim();
}

void PanelLog::Trim() {
    if (text_.size() <= kMaxBytes) return;
    // Cut after the last whole line that fits; a single line longer than the
    // limit is cut at a character boundary instead.
    const std::size_t lineEnd = text_.rfind('\n', kMaxBytes - 1);
    if (lineEnd != std::string::npos) {
        text_.resize(lineEnd + 1);
        return;
    }
    std::size_t cut = kMaxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    text_.resize(cut);
}
