/*
 * Keeps a factory for each state behaviour name and makes a new instance on request.
 */
#include "engine/anim/StateBehaviourRegistry.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, StateBehaviourRegistry::Factory, std::less<>>& Factories() {
    // Built on first use, so classes can register during static initialization in whatever order
    // source files run.
    static std::map<std::string, StateBehaviourRegistry::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void StateBehaviourRegistry::RegisterFactory(std::string name, Factory factory) {
    Factories()[std::move(name)] = std::move(factory);
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::Create(std::string_view name) {
    auto it = Factories().find(name);
    // A name registered with an empty factory also gives null, though IsRegistered reports true
    // for it.
    if (it == Factories().end() || !it->second) return nullptr;
    return it->second();
}

bool StateBehaviourRegistry::IsRegistered(std::string_view name) { return Factories().count(name) != 0; }

std::vector<std::string> StateBehaviourRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

}  // namespace engine
