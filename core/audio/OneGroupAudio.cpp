/*
 * Prepares one looping source and reads a list of further ones from the template. Play and Stop
 * only log an error and leave the sources untouched.
 */
#include "core/audio/OneGroupAudio.h"

#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"

void OneGroupAudio::Init() {
    if (!source) source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->SetLoop(true);
    source->SetVolume(1.0f);
}

void OneGroupAudio::Play(engine::AudioClipPtr clip, bool loop, std::function<void()> callback) {
    (void)clip;
    (void)loop;
    (void)callback;
    Log::E("OneGroupAudio cannot play a clip as a group");
}

void OneGroupAudio::Stop(const std::string& name) { Log::E("OneGroupAudio cannot stop " + name + " as a group"); }

void OneGroupAudio::Deserialize(const engine::ComponentFields& fields) {
    // The base reads "source"; without this call only the list would be filled.
    AudioBase::Deserialize(fields);
    fields.ReadRefList("audios", audios);
}

void OneGroupAudio::VisitReferences(engine::ReferenceVisitor& visitor) {
    // The base call comes first so that its references are visited along with the list.
    AudioBase::VisitReferences(visitor);
    visitor(audios);
}
