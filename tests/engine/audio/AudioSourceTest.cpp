/*
 * Checks AudioSource against a test backend that keeps a list of voices and counts how many were
 * started. Sources and clips come from the fixture's helpers, where Clip takes a name and a length
 * in seconds, so no sound is needed. Step runs quarter-second frames, while Advance moves the
 * clock without one, which shows that isPlaying and time are worked out from the clock and not
 * from frames. The voices in the backend are let go by Stop, by a change of clip, by disabling the
 * source, or by the update after a voice has ended.
 */
#include "AudioTestSupport.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/Resources.h"
#include "engine/core/object/ObjectOps.h"

namespace engine::testing {
namespace {

TEST_F(AudioTest, PlaysForExactlyTheClipsLengthOfRealTime) {
    AudioSource* source = MakeSource();
    source->SetClip(Clip("hit", 1.0));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Step(3);  // 0.75 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.75);
    Advance(0.125);  // within a frame too
    EXPECT_TRUE(source->isPlaying());
    // Reaches exactly 1.0 s with no frame run in between. The source already reports that it has
    // stopped and its time is back at 0.
    Advance(0.125);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

TEST_F(AudioTest, TimeScaleDoesNotSlowPlaying) {
    AudioSource* source = MakeSource();
    source->SetClip(Clip("hit", 1.0));
    // Set to zero before playing, yet the one-second clip still ends after four frames, because
    // sound runs on real time.
    Time::SetTimeScale(0.0f);
    source->Play();
    Step(3);
    EXPECT_TRUE(source->isPlaying());
    Step(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseHoldsTheClipAndPlayOrUnPauseGoOnWhereItStopped) {
    // Both ways of resuming must do the same. Play on a paused source goes on from 0.5, whereas
    // Play on a playing source, in the next test, starts over.
    for (bool resumeWithPlay : {false, true}) {
        AudioSource* source = MakeSource();
        source->SetClip(Clip("piece", 1.0));
        source->Play();
        Step(2);  // 0.5 s played
        source->Pause();
        EXPECT_FALSE(source->isPlaying());
        Step(40);  // ten seconds paused count for nothing
        EXPECT_DOUBLE_EQ(source->time(), 0.5);
        if (resumeWithPlay) {
            source->Play();
        } else {
            source->UnPause();
        }
        EXPECT_TRUE(source->isPlaying()) << resumeWithPlay;
        // One frame brings 0.5 to 0.75 and the next to 1.0, so the pause added nothing and lost
        // nothing.
        Step(1);
        EXPECT_TRUE(source->isPlaying()) << resumeWithPlay;
        Step(1);
        EXPECT_FALSE(source->isPlaying()) << resumeWithPlay;
    }
}

TEST_F(AudioTest, PlayWhilePlayingStartsAgainFromTheBeginning) {
    AudioSource* source = MakeSource();
    source->SetClip(Clip("hit", 1.0));
    source->Play();
    Step(3);
    source->Play();
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    // Six frames after the first Play, 1.5 s in all, the clip still sounds; without the restart it
    // would have ended two frames ago.
    Step(3);
    EXPECT_TRUE(source->isPlaying());
    // Two voices were started but one is left, so the restart let go of the first instead of
    // playing over it.
    EXPECT_EQ(backend->voices().size(), 1u);
    EXPECT_EQ(backend->startedCount(), 2u);
}

TEST_F(AudioTest, LoopingClipPlaysUntilStopped) {
    AudioSource* source = MakeSource();
    source->SetClip(Clip("ambience", 1.0));
    source->SetLoop(true);
    source->Play();
    Step(9);  // 2.25 s
    EXPECT_TRUE(source->isPlaying());
    // The position within the current round: 2.25 s into a clip of 1 s is 0.25. The remaining 0.75
    // s after the loop is switched off takes three frames.
    EXPECT_DOUBLE_EQ(source->time(), 0.25);
    source->SetLoop(false);  // the current round plays out
    Step(2);
    EXPECT_TRUE(source->isPlaying());
    Step(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, NoClipOrClipOfNoLengthIsSilence) {
    AudioSource* source = MakeSource();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(Clip("empty", 0.0));
    // Looping a clip of length 0 must not play on for ever, so it is treated as silence like a
    // missing clip and no voice reaches the backend.
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Clip("empty", 0.0));
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend->startedCount(), 0u);
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndStopWithIt) {
    AudioSource* source = MakeSource();
    AudioClipPtr music = Clip("music", 10.0);
    source->SetClip(music);
    source->PlayOneShot(Clip("click", 0.5), 0.5f);
    // A one-shot alone makes the source count as playing, although Play was not called for the
    // music clip. It also leaves the clip that was set in place.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), music);
    Step(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend->voices().empty());

    source->Play();
    source->PlayOneShot(Clip("click", 0.5));
    EXPECT_EQ(backend->voices().size(), 2u);
    // Stop ends the one-shots together with the clip, so both voices go.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend->voices().empty());
}

TEST_F(AudioTest, BackendHearsVolumeMuteAndTheEndOfEveryVoice) {
    AudioSource* source = MakeSource();
    source->SetClip(Clip("music", 1.0));
    source->SetVolume(0.8f);
    source->Play();
    source->PlayOneShot(Clip("click", 2.0), 0.5f);
    ASSERT_EQ(backend->voices().size(), 2u);
    // Reads the voices in the backend's own order. The comparisons below rely on the clip's voice,
    // started first, coming before the one-shot's.
    auto volumes = [this] {
        std::vector<float> out;
        for (const auto& [id, voice] : backend->voices()) out.push_back(voice.volume);
        return out;
    };
    // A one-shot's own volume is multiplied by the source's: 0.5 * 0.8 = 0.4. Muting sends 0 for
    // both voices, and unmuting brings the products back.
    EXPECT_EQ(volumes(), (std::vector<float>{0.8f, 0.4f}));
    source->SetMute(true);
    EXPECT_EQ(volumes(), (std::vector<float>{0.0f, 0.0f}));
    source->SetMute(false);
    // Volumes above 1 are cut to 1, so the one-shot ends up at 0.5 * 1 and not at 3.5.
    source->SetVolume(7.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(volumes(), (std::vector<float>{1.0f, 0.5f}));

    source->Pause();
    for (const auto& [id, voice] : backend->voices()) EXPECT_TRUE(voice.paused);
    source->UnPause();
    // The pause took no time, so four frames end the one-second music exactly, while the
    // two-second one-shot is halfway and keeps its voice.
    Step(4);  // the music ends; the update lets its voice go
    ASSERT_EQ(backend->voices().size(), 1u);
    EXPECT_EQ(backend->voices().begin()->second.clip, "click");
}

TEST_F(AudioTest, ChangingTheClipStopsTheOldOne) {
    AudioSource* source = MakeSource();
    source->SetClip(Clip("a", 5.0));
    source->Play();
    source->SetClip(Clip("b", 5.0));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend->voices().empty());
}

TEST_F(AudioTest, DisabledSourcesNeitherPlayNorKeepPlaying) {
    AudioSource* source = MakeSource();
    source->SetClip(Clip("music", 5.0));
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend->voices().empty());
    // Play on a disabled source leaves a message naming the object and starts nothing.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source on Speaker"));
}

TEST_F(AudioTest, TemplatesDescribeSourcesThatPlayOnAwake) {
    GameObject* stove = Instantiate(app->resources().LoadTemplate("Other/Stove"));
    ASSERT_TRUE(stove);
    auto* loud = stove->GetComponent<AudioSource>();
    auto* quiet = stove->transform()->Find("Quiet")->gameObject()->GetComponent<AudioSource>();
    ASSERT_TRUE(loud);
    ASSERT_TRUE(quiet);
    // No frame has run since Instantiate: a source set to play on awake is already playing when
    // the copy is handed back.
    EXPECT_TRUE(loud->isPlaying());
    EXPECT_TRUE(loud->loop());
    EXPECT_FLOAT_EQ(loud->volume(), 0.5f);
    EXPECT_EQ(loud->clip()->name(), "main");
    EXPECT_FALSE(quiet->isPlaying());
    // The quiet source does not play but has its clip loaded, so its length can be read.
    EXPECT_DOUBLE_EQ(quiet->clip()->length(), 0.5);

    // Play on awake plays again every time the source is enabled.
    stove->SetActive(false);
    stove->SetActive(true);
    EXPECT_TRUE(loud->isPlaying());
}

TEST_F(AudioTest, VolumeTweenFadesAndDiesWithTheSource) {
    AudioSource* source = MakeSource();
    AudioTweens::Volume(source, 0.0f, 1.0f)->SetEase(Ease::Linear);
    Step(2);
    // Halfway through a linear fade of one second from the starting volume of 1 down to 0.
    EXPECT_NEAR(source->volume(), 0.5f, 1e-5);
    Destroy(source->gameObject());
    // Runs past the moment at which the tween would have finished, so a tween that outlived its
    // source would show itself here.
    Step(4);  // no write to the destroyed source
    // Without a source there is no tween to return, so a caller that chains SetEase, as above,
    // must pass a live source.
    EXPECT_EQ(AudioTweens::Volume(nullptr, 1.0f, 1.0f), nullptr);
}

}  // namespace
}  // namespace engine::testing
