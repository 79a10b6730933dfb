#pragma once
// Readable names of C++ types: the full name with its namespaces
// ("engine::Transform", "GameManager") and the short name after the last
// scope ("Transform"). Singletons and panel managers name objects after them.
#include <string>
#include <typeinfo>

namespace engine {

std::string DemangleTypeName(const std::type_info& type);
std::string ShortTypeName(const std::string& fullName);

template <class T>
const std::string& FullTypeName() {
    static const std::string name = DemangleTypeName(typeid(T));
    return name;
}

template <class T>
const std::string& ShortTypeName() {
    static const std::string name = ShortTypeName(FullTypeName<T>());
    return name;
}

}  // namespace engine
