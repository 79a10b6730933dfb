/*
 * Tests the audio components one at a time: the button that plays a sound, the agent that mutes
 * its source by the settings, and the loop, shot and group players. Most tests put a component
 * beside an AudioSource on one object, call it directly and advance the application by frames
 * before looking at the source or at the voices of the headless output. Clips come from the
 * manager, so tests that need them make it first. A last suite runs over the real asset folder to
 * prove that the sounds requested by name exist there.
 */
#include <string>

#include "core/audio/AudioAgent.h"
#include "core/audio/AudioButton.h"
#include "core/audio/AudioType.h"
#include "core/audio/LoopAudio.h"
#include "core/audio/OneGroupAudio.h"
#include "core/audio/ShotAudio.h"
#include "core_audio/AudioTest.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"

namespace audiotest {
namespace {

class AudioComponentsTest : public AudioTest {
protected:
    // Registers a one-object template whose AudioButton fields are the given JSON and instantiates
    // it, so the fields pass through the same loading as template data. The JSON is pasted in as
    // it stands and must be a complete object. Returns null when instantiation fails.
    AudioButton* MakeButton(const std::string& json) {
        app->resources().AddTemplate("UI/SoundButton", R"({"name": "SoundButton", "components": [
            {"type": "RectTransform", "fields": {}}, {"type": "Image", "fields": {}}, {"type": "Button", "fields": {}},
            {"type": "AudioButton", "fields": )" + json + "}]}");
        engine::GameObject* object = engine::Instantiate(app->resources().LoadTemplate("UI/SoundButton"));
        return object ? object->GetComponent<AudioButton>() : nullptr;
    }
    // Looks the clip up as a Loop kind, so it comes from the music folder; effects have to be
    // requested with the Shot kind instead.
    engine::AudioClipPtr Clip(const std::string& name) {
        return manager->GetAudioClip(name, Quenwick::AudioType::Loop);
    }
};

TEST_F(AudioComponentsTest, ButtonPlaysItsNamedSoundOrTheSoundOfItsKind) {
    ASSERT_NE(MakeManager(), nullptr);
    // The kind may be given as a number or by its enumerator name, and a button without one plays
    // button_03. An explicit audioName wins over the kind: type 3 alone would give button_04, but
    // with Alt_02 named that is what sounds.
    const struct {
        const char* fields;
        const char* sound;
    } cases[] = {
        {R"({"type": 0})", "button_01"},
        {R"({"type": "Collection"})", "button_02"},
        {R"({})", "button_03"},
        {R"({"type": 3, "audioName": ""})", "button_04"},
        {R"({"type": 3, "audioName": "Alt_02"})", "Alt_02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        AudioButton* audioButton = MakeButton(c.fields);
        ASSERT_NE(audioButton, nullptr);
        ASSERT_NE(audioButton->button.Get(), nullptr);
        audioButton->button->Press();
        EXPECT_TRUE(Sounds(c.sound));
        StepSeconds(1);
        engine::DestroyImmediate(audioButton->gameObject());
        // The next case registers its template under the same path, so the old one is dropped
        // first.
        app->resources().ClearTemplates();
    }
}

TEST_F(AudioComponentsTest, ButtonForgetsItsSoundWhenTheComponentGoes) {
    ASSERT_NE(MakeManager(), nullptr);
    AudioButton* audioButton = MakeButton(R"({"type": 3})");
    ASSERT_NE(audioButton, nullptr);
    // The button is fetched before the removal because audioButton must not be used once its
    // component is gone.
    engine::Button* button = audioButton->button.Get();
    EXPECT_EQ(button->onClick.listenerCount(), 1);
    button->gameObject()->RemoveComponent(audioButton);
    // The listener count is read after a frame, which gives the removal time to complete.
    app->Step();
    EXPECT_EQ(button->onClick.listenerCount(), 0);
    button->Press();
    EXPECT_FALSE(Sounds("button_04"));
}

TEST_F(AudioComponentsTest, AgentMutesItsSourceByTheSwitchOfItsKind) {
    // Music follows only BGMSwitch and Sfx only AudioSwitch. The rows with one switch off check
    // both directions: Music with sound off stays audible, Sfx with music off does too.
    const struct {
        AudioType kind;
        bool soundOn;
        bool musicOn;
        bool muted;
    } cases[] = {
        {AudioType::Music, true, true, false}, {AudioType::Music, true, false, true},
        {AudioType::Music, false, true, false}, {AudioType::Sfx, true, false, false},
        {AudioType::Sfx, false, true, true},
    };
    for (const auto& c : cases) {
        // Packs the case into one number for the failure message: the kind in the tens, then 2 for
        // sound on and 1 for music on.
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.soundOn * 2 + c.musicOn);
        GameInnerSetting::Instance().AudioSwitch = c.soundOn;
        GameInnerSetting::Instance().BGMSwitch = c.musicOn;
        engine::GameObject* object = engine::GameObject::Create("Speaker");
        auto* source = object->AddComponent<engine::AudioSource>();
        object->AddComponent<AudioAgent>()->audioType = c.kind;
        app->Step();
        EXPECT_EQ(source->mute(), c.muted);
        // Setting the opposite mute by hand shows that the agent applies the switch again on the
        // next frame, not just once at the start.
        source->SetMute(!c.muted);
        app->Step();
        EXPECT_EQ(source->mute(), c.muted);
        engine::DestroyImmediate(object);
    }
}

TEST_F(AudioComponentsTest, AgentKindComesFromTheTemplate) {
    // With the sound switch off, the source ends up muted only if the agent took the Sfx kind from
    // the template, since the music switch is not touched here.
    GameInnerSetting::Instance().AudioSwitch = false;
    app->resources().AddTemplate("Scene/Bird", R"({"name": "Bird", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "AudioAgent", "fields": {"audioType": "Sfx"}}]})");
    engine::GameObject* bird = engine::Instantiate(app->resources().LoadTemplate("Scene/Bird"));
    ASSERT_NE(bird, nullptr);
    app->Step();
    EXPECT_EQ(bird->GetComponent<AudioAgent>()->audioType, AudioType::Sfx);
    EXPECT_TRUE(bird->GetComponent<engine::AudioSource>()->mute());
}

TEST_F(AudioComponentsTest, PlayerMuteRemembersTheVolumeToComeBackTo) {
    ASSERT_NE(MakeManager(), nullptr);
    engine::GameObject* object = engine::GameObject::Create("Loop");
    auto* source = object->AddComponent<engine::AudioSource>();
    auto* player = object->AddComponent<LoopAudio>();
    // The player finds the AudioSource on its own object, which is why the source is added before
    // it.
    ASSERT_EQ(player->source.Get(), source);

    player->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    player->Mute(true);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    player->SetVolume(0.6f);  // kept for later, silent meanwhile
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    // A fade requested while muted only changes the remembered volume. Its target replaces the 0.6
    // set before, so unmuting goes straight to 0.8.
    player->FadeVolume(0.8f);
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    player->Mute(false);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);

    player->FadeVolume(0.2f);
    // The fade is still between 0.8 and 0.2 after 0.5 s and has arrived by 1.2 s.
    StepSeconds(0.5);
    EXPECT_GT(source->volume(), 0.2f);
    EXPECT_LT(source->volume(), 0.8f);
    StepSeconds(0.7);
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
}

TEST_F(AudioComponentsTest, LoopPlayerReplacesAndStopsItsClip) {
    ASSERT_NE(MakeManager(), nullptr);
    engine::GameObject* object = engine::GameObject::Create("Loop");
    auto* source = object->AddComponent<engine::AudioSource>();
    auto* player = object->AddComponent<LoopAudio>();
    // Adding the player already sets up the source, before any frame has run.
    EXPECT_TRUE(source->loop());
    EXPECT_FALSE(source->playOnAwake());
    player->Play(Clip("amb_day"), false, nullptr);
    player->Play(Clip("amb_night"), false, nullptr);
    // A null clip is ignored and leaves amb_night in place.
    player->Play(nullptr, false, nullptr);
    EXPECT_EQ(source->clip()->name(), "amb_night");
    StepSeconds(40);
    EXPECT_TRUE(source->isPlaying());
    player->Stop("");
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioComponentsTest, ShotPlayerPlaysOverWhatPlays) {
    ASSERT_NE(MakeManager(), nullptr);
    engine::GameObject* object = engine::GameObject::Create("Shots");
    auto* source = object->AddComponent<engine::AudioSource>();
    auto* player = object->AddComponent<ShotAudio>();
    // The source gets a playing clip of its own first, so that the shot has something it could
    // wrongly replace. Afterwards both are heard and the source still holds amb_day.
    source->SetClip(Clip("amb_day"));
    source->Play();
    player->Play(manager->GetAudioClip("Alt_02", Quenwick::AudioType::Shot), false, nullptr);
    EXPECT_TRUE(Sounds("Alt_02"));
    EXPECT_TRUE(Sounds("amb_day"));
    EXPECT_EQ(source->clip()->name(), "amb_day");
}

TEST_F(AudioComponentsTest, BasePlayerRunsTheCallbackOnceItsSourceStops) {
    ASSERT_NE(MakeManager(), nullptr);
    engine::GameObject* object = engine::GameObject::Create("Watched");
    auto* source = object->AddComponent<engine::AudioSource>();
    auto* player = object->AddComponent<ShotAudio>();
    int ended = 0;
    source->SetClip(Clip("top_piece"));
    source->Play();
    // The qualified call bypasses ShotAudio's own Play and reaches the base class, which here
    // starts nothing itself but watches the source that is already playing. The piece lasts 4 s,
    // so the callback is still due at 3.5 s, has run by 4.5 s and must not run again.
    player->AudioBase::Play(nullptr, false, [&] { ++ended; });
    StepSeconds(3.5);
    EXPECT_EQ(ended, 0);
    StepSeconds(1);
    EXPECT_EQ(ended, 1);
    StepSeconds(1);
    EXPECT_EQ(ended, 1);

    // A source without a clip ends the watch silently.
    source->SetClip(nullptr);
    player->AudioBase::Play(nullptr, false, [&] { ++ended; });
    StepSeconds(1);
    EXPECT_EQ(ended, 1);
}

TEST_F(AudioComponentsTest, GroupPlayerRefusesToPlayAsAGroup) {
    ASSERT_NE(MakeManager(), nullptr);
    engine::GameObject* object = engine::GameObject::Create("Group");
    auto* source = object->AddComponent<engine::AudioSource>();
    auto* group = object->AddComponent<OneGroupAudio>();
    EXPECT_TRUE(source->loop());
    engine::LogCapture log;
    group->Play(Clip("amb_day"), true, nullptr);
    group->Stop("amb_day");
    EXPECT_FALSE(source->isPlaying());
    // One message for the refused Play and one for the refused Stop.
    EXPECT_EQ(log.Count("OneGroupAudio cannot"), 2u);
}

// The sounds the game asks for by name are in the shipped data set.
class ShippedSoundsTest : public AudioTest {
protected:
    // Swaps the fixture folder for the real assets as the resource root.
    ShippedSoundsTest() : AudioTest(AssetRoot()) {}
};

TEST_F(ShippedSoundsTest, NamedSoundsLoadWithTheirLength) {
    engine::GameObject* object = engine::GameObject::Create("Sound");
    // A bare manager without sources is enough, as clip lookup does not use them.
    manager = object->AddComponent<AudioManager>();
    for (const char* name : {"button_01", "button_02", "button_03", "button_04", "button_09", "button_19", "button_21",
                             "Alt_01", "Alt_02"}) {
        engine::AudioClipPtr clip = manager->GetAudioClip(name, Quenwick::AudioType::Shot);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.0) << name;
    }
    engine::AudioClipPtr main = manager->GetAudioClip("main", Quenwick::AudioType::Fade);
    ASSERT_NE(main, nullptr);
    EXPECT_GT(main->length(), 0.0);
}

}  // namespace
}  // namespace audiotest
