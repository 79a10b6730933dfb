/*
 * Gives components their link to the owning GameObject, the enabled switch and access to
 * coroutines. Name, tag and transform are forwarded to the object, with an empty or null answer
 * while there is none. Routines and the list of live components belong to the current Application,
 * which may be absent, so it is looked up on each use.
 */
#include "engine/core/object/Component.h"

#include "engine/base/LogSink.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/LifeCycle.h"
#include "engine/core/routine/RoutineScheduler.h"

namespace engine {
namespace {
const std::string& EmptyName() {
    // Static so that name() and tag() can return a reference that outlives the call.
    static const std::string empty;
    return empty;
}
}  // namespace

// The owning object and the running routines are not taken over from the source.
Component::Component(const Component& other)
    : Object(other), type_(other.type_), enabled_(other.enabled_), boundRefOffsets_(other.boundRefOffsets_) {}

Component::~Component() {
    MarkDead();
    // Components can be destroyed when no application is current; then there is nothing to sign
    // off from.
    Application* application = Application::TryCurrent();
    if (!application) return;
    application->RemoveLive(*this);
    if (routineCount_ > 0 && application->routines_) application->routines_->StopAll(*this);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : EmptyName(); }

void Component::SetName(std::string name) {
    if (gameObject_) gameObject_->SetName(std::move(name));
}

const std::string& Component::tag() const { return gameObject_ ? gameObject_->tag() : EmptyName(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (!CanBeDisabled() || enabled_ == enabled) return;
    // The flag must change before Refresh, which works from the component's new state.
    enabled_ = enabled;
    LifeCycle::Refresh(*this);
}

// Reports whether enabling has been carried out, not what the flags ask for.
bool Component::isActiveAndEnabled() const { return enableInvoked_; }

RoutineHandle Component::StartCoroutine(Routine routine) {
    Application* application = Application::TryCurrent();
    // An inactive, template or dying owner gets a warning and an empty handle instead of a
    // routine.
    if (!application || !gameObject_ || gameObject_->IsTemplate() || !gameObject_->activeInHierarchy() ||
        destroying_) {
        LogSink::Write(LogSeverity::Warning,
                       "Routine not started: " + name() + " is inactive or has no running application");
        return {};
    }
    return application->routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (Application* application = Application::TryCurrent()) application->routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (Application* application = Application::TryCurrent()) application->routines().StopAll(*this);
}

void Component::Deserialize(const ComponentFields& fields) { (void)fields; }

void Component::VisitReferences(ReferenceVisitor& visitor) { (void)visitor; }

}  // namespace engine
