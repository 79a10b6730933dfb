/*
 * Gives every constructed object, copies included, its own control block and the next number from
 * one process-wide counter.
 */
#include "engine/core/object/Object.h"

namespace engine {
namespace {

std::uint64_t NextInstanceId() {
    // Main thread only, like every other object operation.
    static std::uint64_t next = 0;
    // Incrementing before returning makes the first id 1.
    return ++next;
}

}  // namespace

Object::Object() : control_(std::make_shared<ObjectControl>()), instanceId_(NextInstanceId()) {}

Object::Object(std::string name)
    : control_(std::make_shared<ObjectControl>()), instanceId_(NextInstanceId()), name_(std::move(name)) {}

Object::Object(const Object& other)
    : control_(std::make_shared<ObjectControl>()), instanceId_(NextInstanceId()), name_(other.name_) {}

// Handles share the block, so they can still read this flag afterwards.
Object::~Object() { control_->alive = false; }

}  // namespace engine
