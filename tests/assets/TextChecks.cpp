/*
 * Checks the game's translated texts and collects each finding as a readable line instead of
 * stopping at the first one. The document table is checked row by row for empty texts, Chinese
 * characters in the English column and placeholders that differ between languages. The dialogue
 * files come next, where the folder name decides which language a line must be in. Both parts
 * share the same byte-level test for Chinese characters, and an empty result means that nothing
 * was found.
 */
#include "assets/AssetChecks.h"

#include <regex>
#include <set>

namespace assets_check {

namespace {

// Returns a set, so neither order nor repetition counts: "{1} of {0}, {0}" gives {0} and {1}. A
// translation may therefore reorder or repeat its placeholders.
std::set<std::string> Placeholders(const std::string& text) {
    // Only digits between braces match, so "{12}" is found while "{}" and "{name}" are ignored. It
    // is static because building a regex is costly and this runs three times for each row.
    static const std::regex placeholder(R"(\{[0-9]+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

// UTF-8 lead bytes of the CJK blocks (U+3000 to U+9FFF and U+FF00 to U+FFEF).
bool HasCjk(const std::string& text) {
    // Writing i + 2 < size instead of i < size - 2 avoids unsigned wrap-around on texts shorter
    // than two bytes. Stepping byte by byte is enough, because continuation bytes (0x80 to 0xBF)
    // never fall in the lead ranges tested below.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        // Plain char may be signed, in which case 0xE4 would read as -28 and miss the range.
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        // U+4E2D is E4 B8 AD and matches by its lead byte alone. 0xEF also starts other
        // characters, so its second byte decides: the full-width exclamation mark EF BC 81 counts,
        // the byte order mark EF BB BF does not.
        if ((c >= 0xE3 && c <= 0xE9) || (c == 0xEF && next >= 0xBC && next <= 0xBF)) {
            return true;
        }
    }
    return false;
}

}  // namespace

Problems CheckTexts(const DataSet& data) {
    Problems problems;
    for (const auto& row : data.Rows("DocTable")) {
        const auto label = RowLabel("DocTable", row);
        const auto english = TextOf(row, "content_eng");
        const auto simplified = TextOf(row, "content_chs");
        const auto traditional = TextOf(row, "content_hk");
        for (const auto& [column, text] : {std::pair{"content_eng", english}, std::pair{"content_chs", simplified},
                                            std::pair{"content_hk", traditional}}) {
            if (text.empty()) {
                problems.push_back(label + " column '" + column + "': text empty");
            }
        }
        if (HasCjk(english)) {
            problems.push_back(label + " column 'content_eng': holds Chinese characters");
        }
        // English is the reference set. If it has {0} and one translation has none, the row gets a
        // single problem, even when both translations differ.
        const auto expected = Placeholders(english);
        if (Placeholders(simplified) != expected || Placeholders(traditional) != expected) {
            problems.push_back(label + ": the three languages must use the same placeholders {0}, {1}...");
        }
    }
    for (const auto& [folder, files] : data.dialogues) {
        // Every folder with another name is held to the Chinese rule, so a folder for a further
        // language would need its own case here.
        const bool english = folder == "SPDialog_EN";
        for (const auto& [id, dialog] : files) {
            for (const auto& node : ArrayOf(dialog, "BlockNodes")) {
                for (const auto& link : ArrayOf(node, "linkPort")) {
                    if (english && HasCjk(TextOf(link, "text"))) {
                        problems.push_back(folder + "/" + std::to_string(id) + ".json node " +
                                           std::to_string(IntOf(node, "ID")) + ": English line holds Chinese characters");
                    }
                    // An empty text passes here, unlike in the document table. A line without any
                    // Chinese character, such as "OK" or "...", is reported.
                    if (!english && !TextOf(link, "text").empty() && !HasCjk(TextOf(link, "text"))) {
                        problems.push_back(folder + "/" + std::to_string(id) + ".json node " +
                                           std::to_string(IntOf(node, "ID")) + ": Chinese line without Chinese text");
                    }
                }
            }
        }
    }
    return problems;
}

}  // namespace assets_check
