/*
 * Keeps one backend for the whole process in a slot that is never empty, since Current
 * dereferences it unchecked.
 */
#include "engine/audio/AudioBackend.h"

#include <atomic>

#include "engine/audio/HeadlessAudioBackend.h"

namespace engine {
namespace {

// Built on first use, so the headless default exists whenever Current or Install is first called.
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<HeadlessAudioBackend>();
    return backend;
}

}  // namespace

AudioBackend& AudioBackend::Current() { return *Installed(); }

std::unique_ptr<AudioBackend> AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<HeadlessAudioBackend>();
    std::unique_ptr<AudioBackend> previous = std::move(Installed());
    Installed() = std::move(backend);
    return previous;
}

AudioVoiceId AudioBackend::NextVoiceId() {
    // Incrementing before returning makes the first id 1, leaving 0 to mean no voice.
    static std::atomic<AudioVoiceId> next{0};
    return ++next;
}

}  // namespace engine
