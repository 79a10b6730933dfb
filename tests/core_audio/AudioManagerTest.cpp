/*
 * Tests AudioManager as a whole: the ambient loop, one-shot effects, the special piece on the top
 * source, the clip cache, the mute switches and the manager's own lifetime. Requests go in through
 * the manager, frames are stepped, and the results are read from its sources or from the output's
 * voices. The ambient volume is the state the pieces share: a special piece takes it to 0, a
 * background piece to 0.5, and it returns to 1 when neither plays. The timings depend on the
 * fixture clip lengths and on frames of 1/30 s.
 */
#include <string>

#include "core/audio/AudioType.h"
#include "core_audio/AudioTest.h"

namespace audiotest {
namespace {

using Quenwick::AudioType;

class AudioManagerTest : public AudioTest {};

TEST_F(AudioManagerTest, AmbientLoopPlaysLoopingAndIsReplacedOrStopped) {
    ASSERT_NE(MakeManager(), nullptr);
    manager->PlaySound("amb_day");
    ASSERT_NE(music().clip(), nullptr);
    EXPECT_EQ(music().clip()->name(), "amb_day");
    EXPECT_TRUE(music().loop());
    StepSeconds(45);  // longer than the clip: it loops
    EXPECT_TRUE(music().isPlaying());

    manager->PlaySound("amb_night");
    EXPECT_EQ(music().clip()->name(), "amb_night");
    EXPECT_TRUE(Sounds("amb_night"));
    EXPECT_FALSE(Sounds("amb_day"));

    // A clip that cannot be found does not interrupt the loop already playing.
    manager->PlaySound("no_such_clip");
    EXPECT_EQ(music().clip()->name(), "amb_night");
    manager->StopSound();
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(AudioManagerTest, EffectsPlayOnceOverTheEffectSource) {
    ASSERT_NE(MakeManager(), nullptr);
    manager->PlayShot("Alt_02");
    manager->PlayShot("button_01");
    EXPECT_TRUE(Sounds("Alt_02"));
    EXPECT_TRUE(Sounds("button_01"));
    // Effects are played over the source without becoming its clip, which is how two of them can
    // sound together.
    EXPECT_EQ(shot().clip(), nullptr);
    StepSeconds(1);
    EXPECT_FALSE(shot().isPlaying());
    manager->PlayShot("no_such_clip");
    EXPECT_FALSE(shot().isPlaying());
}

TEST_F(AudioManagerTest, MusicAndEffectClipsOfOneNameStayApartInTheCache) {
    ASSERT_NE(MakeManager(), nullptr);
    manager->PlayShot("click");
    manager->PlaySound("click");
    // Both folders hold a clip of this name, with different lengths, so a cache keyed by name
    // alone would return the wrong one. The key includes the folder, as in Audio/SFX/click.
    engine::AudioClipPtr effect = manager->GetAudioClip("click", AudioType::Shot);
    engine::AudioClipPtr ambient = manager->GetAudioClip("click", AudioType::Loop);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(ambient, nullptr);
    EXPECT_NE(effect, ambient);
    EXPECT_DOUBLE_EQ(effect->length(), 0.5);
    EXPECT_DOUBLE_EQ(ambient->length(), 5.0);
    EXPECT_EQ(music().clip(), ambient);
    // The two music kinds share a folder, hence a clip.
    EXPECT_EQ(manager->GetAudioClip("click", AudioType::Fade), ambient);
    // One entry for the effect and one for the music clip; the Fade lookup added none.
    EXPECT_EQ(manager->clipCache.size(), 2u);
}

TEST_F(AudioManagerTest, ClipLookupCachesWhatItFindsOnly) {
    ASSERT_NE(MakeManager(), nullptr);
    engine::AudioClipPtr first = manager->GetAudioClip("main", AudioType::Fade);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->GetAudioClip("main", AudioType::Loop), first);
    EXPECT_EQ(manager->GetAudioClip("no_such_clip", AudioType::Shot), nullptr);
    // A failed lookup leaves no entry behind.
    EXPECT_FALSE(manager->clipCache.contains("Audio/SFX/no_such_clip"));

    engine::LogCapture log;
    EXPECT_EQ(manager->GetAudioClip("", AudioType::Shot), nullptr);
    EXPECT_TRUE(log.Contains("GetAudioClip name is null"));
}

// A plain TEST is enough, since the path function is static and needs neither an application nor a
// manager.
TEST(AudioPathTest, FolderOfEachKind) {
    EXPECT_EQ(AudioManager::GetAudioPath(AudioType::Loop), "Audio/BGM/");
    EXPECT_EQ(AudioManager::GetAudioPath(AudioType::Fade), "Audio/BGM/");
    EXPECT_EQ(AudioManager::GetAudioPath(AudioType::Shot), "Audio/SFX/");
    EXPECT_EQ(AudioManager::GetAudioPath(static_cast<AudioType>(7)), "");
}

TEST_F(AudioManagerTest, SpecialPieceSilencesTheAmbientLoopWhichComesBackWhenItEnds) {
    ASSERT_NE(MakeManager(), nullptr);
    manager->PlaySound("amb_day");
    app->Step();
    manager->PlayMusic("top_piece");  // 4 s
    ASSERT_NE(top().clip(), nullptr);
    EXPECT_FALSE(top().loop());
    EXPECT_TRUE(top().isPlaying());
    // The loop is silent at once, before any further frame, not faded down.
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    StepSeconds(3.5);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    // This reaches 4.5 s, past the 4 s piece. The next second gives the loop time to fade back to
    // full volume.
    StepSeconds(1.0);
    EXPECT_FALSE(top().isPlaying());
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
}

TEST_F(AudioManagerTest, AmbientLoopComesBackDuckedWhileTheBackgroundPieceStillPlays) {
    ASSERT_NE(MakeManager(), nullptr);
    manager->PlaySound("amb_day");
    manager->PlayBGM("main");  // 10 s
    StepSeconds(0.5);
    // The special piece starts while the loop is still on its way from 1 to 0.5. It has to cancel
    // that fade, which would otherwise bring the loop back up to 0.5.
    manager->PlayMusic("top_piece");
    // The ducking fade that was under way must not lift the silence.
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    // Now 6.5 s in: the special piece ended at about 4.5 s, but the background piece runs to 10 s.
    // The loop therefore returns to 0.5 and not to 1.
    StepSeconds(5.0);
    EXPECT_TRUE(fader().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
}

TEST_F(AudioManagerTest, MissingSpecialPieceChangesNothing) {
    ASSERT_NE(MakeManager(), nullptr);
    manager->PlaySound("amb_day");
    manager->PlayMusic("no_such_clip");
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
    EXPECT_EQ(top().clip(), nullptr);
    manager->StopMusic("no_such_clip");
    // Long enough for a fade out followed by a fade in, had either been started by mistake.
    StepSeconds(2.5);
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
}

TEST_F(AudioManagerTest, StopMusicFadesTheSpecialPieceOutThenTheAmbientLoopIn) {
    ASSERT_NE(MakeManager(), nullptr);
    manager->PlaySound("amb_day");
    manager->PlayMusic("top_piece");
    StepSeconds(0.5);
    manager->StopMusic("top_piece");
    // The two fades run one after the other, about 1 s each. At 0.5 s the piece is partly down and
    // the loop still silent, at 1.1 s the piece is silent and the loop rising, at 2.1 s the loop
    // is full. That is only 2.6 s into the 4 s piece, so it is still running.
    StepSeconds(0.5);
    EXPECT_GT(top().volume(), 0.0f);
    EXPECT_LT(top().volume(), 1.0f);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(top().volume(), 0.0f);
    EXPECT_LT(music().volume(), 1.0f);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
    // Faded, not stopped.
    EXPECT_TRUE(top().isPlaying());
}

TEST_F(AudioManagerTest, SwitchesMuteOnStartAndThroughTheSettings) {
    // The switches are set before the manager exists, to show that it takes them over when it
    // starts.
    GameInnerSetting::Instance().AudioSwitch = false;
    GameInnerSetting::Instance().BGMSwitch = true;
    ASSERT_NE(MakeManager(), nullptr);
    app->Step();
    EXPECT_TRUE(manager->ShotMute());
    EXPECT_FALSE(manager->MusicMute());

    // With the hooks installed, the setting calls below reach the manager immediately, without a
    // frame in between.
    GameAudio::InstallSettingHooks();
    GameInnerSetting::Instance().audioSwitch(true);
    GameInnerSetting::Instance().bgmSwitch(false);
    EXPECT_FALSE(manager->ShotMute());
    EXPECT_TRUE(manager->MusicMute());
    // The mute reaches the output too.
    manager->PlaySound("amb_day");
    // Guards the loop below, which would pass without checking anything if no amb_day voice
    // existed.
    bool heard = false;
    for (const auto& [id, voice] : output->voices()) {
        if (voice.clip != "amb_day") continue;
        heard = true;
        EXPECT_FLOAT_EQ(voice.volume, 0.0f);
    }
    EXPECT_TRUE(heard);
}

TEST_F(AudioManagerTest, VolumeAndMuteProperties) {
    ASSERT_NE(MakeManager(), nullptr);
    manager->MusicVolume(0.25f);
    manager->ShotVolume(0.75f);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(manager->ShotVolume(), 0.75f);
    // Muting the music must leave the effects alone, as each source carries its own mute.
    manager->MusicMute(true);
    EXPECT_TRUE(music().mute());
    EXPECT_FALSE(manager->ShotMute());
}

TEST_F(AudioManagerTest, ManagerWithoutSourcesIgnoresEveryRequest) {
    // Nothing is assigned to the manager's sources here. Requests must pass without effect, and
    // the properties fall back to volume 0 and not muted.
    engine::GameObject* object = engine::GameObject::Create("BareSound");
    manager = object->AddComponent<AudioManager>();
    manager->PlaySound("amb_day");
    manager->StopSound();
    manager->PlayShot("Alt_02");
    manager->PlayMusic("top_piece");
    manager->StopMusic("top_piece");
    manager->PauseMusic();
    manager->ContinuePlayMusic();
    StepSeconds(2);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.0f);
    EXPECT_FALSE(manager->MusicMute());
    // The background piece has a source of its own.
    manager->PlayBGM("main");
    EXPECT_TRUE(Sounds("main"));
    // The 10 s piece has run out by then.
    StepSeconds(11);
    EXPECT_FALSE(Sounds("main"));
}

TEST_F(AudioManagerTest, InstanceFindsTheSceneManagerAndDisposeDropsIt) {
    ASSERT_NE(MakeManager(), nullptr);
    EXPECT_EQ(AudioManager::Instance(), manager);
    // The reference turns false once the manager is destroyed, whereas the plain manager pointer
    // would go on pointing at it. The frame after Dispose lets the destruction take place.
    engine::Ref<AudioManager> disposed = manager;
    AudioManager::Dispose();
    app->Step();
    EXPECT_FALSE(disposed);
    // With none in the scenes, a new one is made on its own object.
    AudioManager* made = AudioManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "AudioManager");
}

}  // namespace
}  // namespace audiotest
