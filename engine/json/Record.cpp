/*
 * Builds the record reader's error messages and throws them as RecordError. FailType, FailRange
 * and FailOther each begin with Where, which quotes the key path, or names the top level when the
 * path is null. The path must be rendered before the throw, because its steps live in the stack
 * frames that unwinding destroys.
 */
#include "engine/json/Record.h"

namespace engine::json::detail {
namespace {

std::string_view TypeName(nlohmann::json::value_t type) {
    using Type = nlohmann::json::value_t;
    switch (type) {
        case Type::null: return "null";
        case Type::object: return "an object";
        case Type::array: return "an array";
        case Type::string: return "a text";
        case Type::boolean: return "a boolean";
        case Type::number_integer:
        case Type::number_unsigned: return "an integer";
        case Type::number_float: return "a fractional number";
        case Type::binary: return "binary data";
        case Type::discarded: return "nothing";
    }
    return "an unknown value";
}

std::string Where(const Path* path) {
    if (path == nullptr) return "the top level";
    std::string text = "'";
    text += RenderPath(path);
    text += '\'';
    return text;
}

}  // namespace

std::string RenderPath(const Path* path) {
    // Steps link from the innermost outwards, so they are collected first and then walked
    // backwards: key items, index 2, key num gives items[2].num.
    std::vector<const Path*> chain;
    for (const Path* p = path; p != nullptr; p = p->parent) chain.push_back(p);
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path& step = **it;
        if (step.isIndex) {
            text += '[';
            text += std::to_string(step.index);
            text += ']';
        } else {
            // A dot only separates a key from what precedes it; the first key and indexes get
            // none.
            if (!text.empty()) text += '.';
            text += step.key;
        }
    }
    return text;
}

void FailType(const Path* path, std::string_view expected, nlohmann::json::value_t found) {
    std::string message = Where(path);
    message += " should be ";
    message += expected;
    message += ", found ";
    message += TypeName(found);
    throw RecordError(message);
}

void FailRange(const Path* path, std::string_view number, int bits, bool isSigned) {
    throw RecordError(Where(path) + " holds " + std::string(number) + ", out of range for a " +
                      std::to_string(bits) + "-bit " + (isSigned ? "integer" : "unsigned integer"));
}

void FailOther(const Path* path, std::string_view reason) {
    throw RecordError(Where(path) + ": " + std::string(reason));
}

}  // namespace engine::json::detail
