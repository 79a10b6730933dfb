/*
 * Demangles compiler type names and strips their outer scopes.
 */
#include "engine/core/util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangleTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    return (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
}

// "std::vector<engine::Transform>" gives "vector<engine::Transform>": the inner scope sits at
// depth 1 and is skipped. A name without scopes comes back whole.
std::string ShortTypeName(const std::string& fullName) {
    // Template arguments may hold scopes of their own; cut only at the outer level.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') start = i + 2;
    }
    return fullName.substr(start);
}

}  // namespace engine
