#pragma once
// The base of everything a weak handle can point at: game objects, components,
// scenes. Destroying an object flips its control block, so every Ref to it
// reads null from then on while the block itself outlives the object.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct ObjectControl {
    bool alive = true;
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // A component's name is its game object's name.
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // Unique for the process; a copy gets a new one.
    std::uint64_t InstanceId() const { return instanceId_; }
    bool IsAlive() const { return control_->alive; }
    const std::shared_ptr<ObjectControl>& Control() const { return control_; }

protected:
    // Copies carry the name only: identity and liveness are never shared.
    Object(const Object& other);
    void MarkDead() { control_->alive = false; }

private:
    std::shared_ptr<ObjectControl> control_;
    std::uint64_t instanceId_;
    std::string name_;
};

}  // namespace engine
