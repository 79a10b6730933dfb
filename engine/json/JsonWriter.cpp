/*
 * Turns a JSON value of either model into text, appending to one string shared by the whole run.
 * WriteAny makes that string and a Writer, whose Run walks the value with an explicit stack of
 * open containers. Open writes a scalar or an empty container outright and pushes a frame for a
 * filled one; Run then takes one child at a time from the top frame. Keys and string values both
 * pass through AppendQuoted, which copies plain runs and escapes, decodes or replaces the rest.
 */
#include "engine/json/JsonWriter.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

namespace engine::json {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char32_t kReplacement = 0xFFFD;

void AppendUnit(std::string& out, std::uint32_t unit) {
    const char escape[6] = {'\\', 'u', kHexDigits[(unit >> 12) & 0xF], kHexDigits[(unit >> 8) & 0xF],
                            kHexDigits[(unit >> 4) & 0xF], kHexDigits[unit & 0xF]};
    out.append(escape, sizeof escape);
}

void AppendCodePoint(std::string& out, char32_t cp, TextEncoding encoding) {
    if (encoding == TextEncoding::Ascii) {
        if (cp < 0x10000) {
            AppendUnit(out, cp);
        } else {
            // One escape cannot hold a code point this large, so it becomes a surrogate pair:
            // U+1F600 leaves v = 0xF600, giving D800 + 3D = D83D and DC00 + 200 = DE00.
            const std::uint32_t v = cp - 0x10000;
            AppendUnit(out, 0xD800 + (v >> 10));
            AppendUnit(out, 0xDC00 + (v & 0x3FF));
        }
        return;
    }
    // There is no one-byte form here, so cp must be at least 0x80. AppendQuoted comes this way
    // only with U+FFFD, which is written as EF BF BD.
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence starting at text[i] (a byte >= 0x80).
// Returns its length, or 0 when the byte starts no well-formed sequence.
std::size_t DecodeSequence(std::string_view text, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t min = 0;
    // C0 and C1 could start only overlong forms, and F5 upwards would exceed U+10FFFF, so both are
    // refused below along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before any continuation byte is read, so a sequence cut short by the end of the text
    // causes no read past it.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below its minimum of
    // 0x800; F4 90 80 80 gives 0x110000; ED A0 80 gives the surrogate 0xD800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// Copied in runs; 0x7F and everything above take the careful path.
bool IsPlain(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

}  // namespace

void AppendQuoted(std::string& out, std::string_view text, TextEncoding encoding) {
    out += '"';
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        std::size_t run = i;
        while (run < n && IsPlain(static_cast<unsigned char>(text[run]))) ++run;
        if (run > i) {
            out.append(text.data() + i, run - i);
            i = run;
            // With the text used up there is no text[i] left to examine.
            if (i == n) break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Each continue restarts the while loop, so only bytes without a short escape get past the
        // switch.
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            default: break;
        }
        if (c < 0x20) {
            AppendUnit(out, c);
            ++i;
        } else if (c == 0x7F) {
            if (encoding == TextEncoding::Ascii) {
                AppendUnit(out, c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
        } else {
            char32_t cp = 0;
            const std::size_t length = DecodeSequence(text, i, cp);
            // Only the one bad byte is skipped, and decoding starts afresh at the next: E2 82
            // followed by A gives two replacement characters and then A.
            if (length == 0) {
                AppendCodePoint(out, kReplacement, encoding);
                ++i;
            } else if (encoding == TextEncoding::Ascii) {
                AppendCodePoint(out, cp, encoding);
                i += length;
            } else {
                out.append(text.data() + i, length);
                i += length;
            }
        }
    }
    out += '"';
}

namespace {

// Keeps references to the output and the options, and iterators into the value being written, so
// all of them must outlive Run and the value must not change meanwhile.
template <typename Json>
class Writer {
public:
    Writer(std::string& out, const WriteOptions& options) : out_(out), options_(options) {}

    // Iterative on purpose: a parsed answer may nest arbitrarily deep, and a
    // recursive writer would turn that into a stack overflow.
    void Run(const Json& root) {
        // A scalar or empty root is finished by this call; the stack stays empty and the loop does
        // not run.
        Open(root);
        while (!stack_.empty()) {
            Frame& frame = stack_.back();
            if (frame.it == frame.end) {
                // Read before the pop, which destroys the frame that the reference points to.
                const bool object = frame.object;
                stack_.pop_back();
                // After the pop the stack size is the depth of the closed container itself, so its
                // bracket lines up with the line that opened it.
                NewLine(stack_.size());
                out_ += object ? '}' : ']';
                continue;
            }
            if (!frame.first) out_ += ',';
            frame.first = false;
            NewLine(stack_.size());
            if (frame.object) {
                AppendQuoted(out_, frame.it.key(), options_.encoding);
                out_ += ':';
                if (options_.indent >= 0) out_ += ' ';
            }
            const Json& value = *frame.it;
            ++frame.it;  // before Open: pushing may move the frame
            Open(value);
        }
    }

private:
    using ConstIterator = typename Json::const_iterator;
    // One open, non-empty container. The iterator stands on the next child to write, and first
    // holds back the comma until one child is out.
    struct Frame {
        ConstIterator it;
        ConstIterator end;
        bool object;
        bool first;
    };

    void Open(const Json& value) {
        using Type = nlohmann::json::value_t;
        switch (value.type()) {
            case Type::object:
            case Type::array: {
                const bool object = value.type() == Type::object;
                // Written without a frame, so an indented text shows {} or [] with no line break
                // between the brackets.
                if (value.empty()) {
                    out_ += object ? "{}" : "[]";
                    return;
                }
                out_ += object ? '{' : '[';
                stack_.push_back(Frame{value.cbegin(), value.cend(), object, true});
                return;
            }
            case Type::string:
                AppendQuoted(out_, value.template get_ref<const std::string&>(), options_.encoding);
                return;
            case Type::boolean:
                out_ += value.template get<bool>() ? "true" : "false";
                return;
            case Type::number_integer:
                AppendNumber(value.template get<std::int64_t>());
                return;
            case Type::number_unsigned:
                AppendNumber(value.template get<std::uint64_t>());
                return;
            case Type::number_float:
            case Type::binary:
                // The library's shortest round-trip form; non-finite numbers as null.
                out_ += value.dump();
                return;
            case Type::null:
            case Type::discarded:
                out_ += "null";
                return;
        }
    }

    template <typename Integer>
    void AppendNumber(Integer number) {
        // Enough for any 64-bit integer: both -9223372036854775808 and 18446744073709551615 take
        // 20 characters, which is why the conversion result is not tested for overflow.
        std::array<char, 24> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
        out_.append(buffer.data(), result.ptr);
    }

    void NewLine(std::size_t depth) {
        // An indent of 0 still breaks lines but adds no spaces; an indent of 4 at depth 2 gives a
        // line break and eight spaces.
        if (options_.indent < 0) return;
        out_ += '\n';
        out_.append(depth * static_cast<std::size_t>(options_.indent), ' ');
    }

    std::string& out_;
    const WriteOptions& options_;
    std::vector<Frame> stack_;
};

template <typename Json>
std::string WriteAny(const Json& value, const WriteOptions& options) {
    std::string out;
    out.reserve(256);
    Writer<Json>(out, options).Run(value);
    return out;
}

}  // namespace

std::string Write(const JsonValue& value, const WriteOptions& options) { return WriteAny(value, options); }

std::string Write(const nlohmann::json& value, const WriteOptions& options) { return WriteAny(value, options); }

std::string WriteCompact(const JsonValue& value) { return Write(value, WriteOptions{}); }

std::string WriteIndented(const JsonValue& value) { return Write(value, WriteOptions{4, TextEncoding::Ascii}); }

}  // namespace engine::json
