/*
 * Keeps a process-wide, two-way link between component types and the names that stand for them in
 * data. Registration updates both maps together, and lookups read one or the other, giving null
 * for an unknown entry. Types are held by address, so a registered ComponentType must outlive its
 * use here.
 */
#include "engine/core/data/ComponentRegistry.h"

#include <map>

#include "engine/base/LogSink.h"
#include "engine/core/object/Transform.h"

namespace engine {
namespace {

struct Registry {
    std::map<std::string, const ComponentType*, std::less<>> byName;
    std::map<const ComponentType*, std::string> names;
};

Registry& TheRegistry() {
    // Filled on first use, so Transform is present before any other registration or lookup.
    static Registry registry = [] {
        Registry r;
        const ComponentType& transform = ComponentTypeOf<Transform>();
        r.byName.emplace("Transform", &transform);
        r.names.emplace(&transform, "Transform");
        return r;
    }();
    return registry;
}

}  // namespace

void ComponentRegistry::RegisterType(std::string name, const ComponentType& type) {
    Registry& registry = TheRegistry();
    auto it = registry.byName.find(name);
    if (it != registry.byName.end()) {
        if (it->second == &type) return;
        LogSink::Write(LogSeverity::Warning, "Component type name registered again for another type: " + name);
        // The displaced type loses its reverse entry, or NameOf would still answer with a name
        // that now finds another type.
        registry.names.erase(it->second);
        it->second = &type;
    } else {
        registry.byName.emplace(name, &type);
    }
    registry.names[&type] = std::move(name);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    Registry& registry = TheRegistry();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second;
}

const std::string* ComponentRegistry::NameOf(const ComponentType& type) {
    Registry& registry = TheRegistry();
    auto it = registry.names.find(&type);
    return it == registry.names.end() ? nullptr : &it->second;
}

// The names come out sorted, as the map is ordered by key.
std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, type] : TheRegistry().byName) names.push_back(name);
    return names;
}

}  // namespace engine
