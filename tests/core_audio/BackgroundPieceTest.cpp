/*
 * Tests the background piece that FadeAudio plays over the ambient loop: fading in and out,
 * ducking the loop, replacing one piece by another, and pausing. Requests through the manager also
 * duck the loop to 0.5 and raise it to 1 once the piece has ended, and the manager accepts only
 * the first PlayBGM of its life. Tests that need a second piece therefore call Play on the fader
 * directly. The steps in a test add up to one timeline, so changing one wait shifts every check
 * after it.
 */
#include "core/audio/AudioType.h"
#include "core_audio/AudioTest.h"

namespace audiotest {
namespace {

using Quenwick::AudioType;

// The background piece "main" (10 s) over the ambient loop "amb_day", on a
// clock of 1/30 s frames.
class BackgroundPieceTest : public AudioTest {
protected:
    // The base SetUp has to run first, because it creates the application and output that the
    // manager needs. The loop then plays at full volume when a test begins.
    void SetUp() override {
        AudioTest::SetUp();
        ASSERT_NE(MakeManager(), nullptr);
        manager->PlaySound("amb_day");
        app->Step();
    }
};

TEST_F(BackgroundPieceTest, PieceFadesInWhileTheAmbientLoopIsDuckedAndBackAfterItEnds) {
    manager->PlayBGM("main");
    ASSERT_NE(fader().clip(), nullptr);
    EXPECT_EQ(fader().clip()->name(), "main");
    EXPECT_FALSE(fader().loop());
    EXPECT_FLOAT_EQ(fader().volume(), 0.0f);

    // Both fades are under way here, the piece rising from 0 and the loop falling from 1 to 0.5.
    // At 2.1 s both have arrived.
    StepSeconds(0.5);
    EXPECT_GT(fader().volume(), 0.0f);
    EXPECT_LT(fader().volume(), 1.0f);
    EXPECT_LT(music().volume(), 1.0f);
    EXPECT_GT(music().volume(), 0.5f);

    StepSeconds(1.6);
    EXPECT_FLOAT_EQ(fader().volume(), 1.0f);
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);

    StepSeconds(7.8);  // 9.9 s: still playing, still ducked
    EXPECT_TRUE(fader().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
    // At 11.2 s the piece has been over for a little more than a second, enough for the loop to
    // rise again.
    StepSeconds(1.3);
    EXPECT_FALSE(fader().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
}

TEST_F(BackgroundPieceTest, OnlyTheFirstRequestOfTheManagersLifetimePlays) {
    manager->PlayBGM("main");
    StepSeconds(3);
    manager->PlayBGM("story_a");
    StepSeconds(3);
    EXPECT_EQ(fader().clip()->name(), "main");
    StepSeconds(6);  // main is over
    // The refusal does not depend on a piece still playing: even after main has ended, asking for
    // it again starts nothing.
    manager->PlayBGM("main");
    StepSeconds(1);
    EXPECT_FALSE(fader().isPlaying());
}

TEST_F(BackgroundPieceTest, FirstRequestCountsEvenWhenItsClipIsMissing) {
    manager->PlayBGM("no_such_clip");
    // The flag is set by the request itself, not by a successful start, so a missing clip uses up
    // the only chance.
    EXPECT_TRUE(manager->hasPlayedSceneBGM);
    manager->PlayBGM("main");
    StepSeconds(1.5);
    EXPECT_FALSE(fader().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
}

TEST_F(BackgroundPieceTest, NewPieceFadesTheOldOneOutFirstAndEndsOnce) {
    FadeAudio* fade = manager->Fader();
    int firstEnded = 0;
    int secondEnded = 0;
    fade->Play(manager->GetAudioClip("main", AudioType::Fade), false, [&] { ++firstEnded; });
    StepSeconds(3);
    fade->Play(manager->GetAudioClip("story_a", AudioType::Fade), false, [&] { ++secondEnded; });

    // The old piece needs about 2 s to fade out and remains the source's clip until then. At 2.1 s
    // story_a has just started, quietly, and by 4.1 s it is at full volume.
    StepSeconds(1);
    EXPECT_EQ(fader().clip()->name(), "main");
    EXPECT_LT(fader().volume(), 1.0f);
    EXPECT_GT(fader().volume(), 0.0f);
    StepSeconds(1.1);
    EXPECT_EQ(fader().clip()->name(), "story_a");
    EXPECT_TRUE(fader().isPlaying());
    EXPECT_LT(fader().volume(), 0.5f);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(fader().volume(), 1.0f);

    // Now 8.6 s after the switch request; story_a began at about 2 s and lasts 6 s.
    StepSeconds(4.5);  // story_a (6 s) is over
    EXPECT_FALSE(fader().isPlaying());
    EXPECT_EQ(secondEnded, 1);
    // A replaced piece never reports its end; only the one that played to its end does.
    EXPECT_EQ(firstEnded, 0);
    StepSeconds(2);
    EXPECT_EQ(secondEnded, 1);
}

TEST_F(BackgroundPieceTest, PlayWithoutAClipDoesNothing) {
    FadeAudio* fade = manager->Fader();
    fade->Play(nullptr, false, nullptr);
    EXPECT_EQ(fader().clip(), nullptr);
    EXPECT_FALSE(fader().isPlaying());
}

TEST_F(BackgroundPieceTest, StopFadesOutOnlyThePieceItNames) {
    manager->PlayBGM("main");
    StepSeconds(2.1);
    // A name other than the playing clip's is ignored, so the piece stays at full volume.
    manager->StopBGM("story_a");
    manager->StopBGM("");
    StepSeconds(1);
    EXPECT_FLOAT_EQ(fader().volume(), 1.0f);

    manager->StopBGM("main");
    // The fade out takes about 2 s and the source stops only at its end. That is near 5 s into a
    // 10 s piece, so the stop is not the clip running out.
    StepSeconds(1);
    EXPECT_TRUE(fader().isPlaying());
    EXPECT_LT(fader().volume(), 1.0f);
    StepSeconds(1.1);
    EXPECT_FALSE(fader().isPlaying());
    // A stopped piece has ended: the ambient loop comes back.
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
}

TEST_F(BackgroundPieceTest, MusicSwitchKeepsThePieceMutedEveryFrame) {
    GameInnerSetting::Instance().BGMSwitch = false;
    manager->PlayBGM("main");
    app->Step();
    EXPECT_TRUE(fader().mute());
    // Unmuting by hand is undone on the next frame while the switch is off, and turning the switch
    // on lifts the mute just as quickly.
    fader().SetMute(false);
    app->Step();
    EXPECT_TRUE(fader().mute());
    GameInnerSetting::Instance().BGMSwitch = true;
    app->Step();
    EXPECT_FALSE(fader().mute());
}

TEST_F(BackgroundPieceTest, PauseHoldsBothWhereTheyStoodAndDoesNotEndThePiece) {
    manager->PlayBGM("main");
    StepSeconds(4);
    const double ambientAt = music().time();
    const double pieceAt = fader().time();
    manager->PauseMusic();
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(fader().isPlaying());
    EXPECT_FALSE(Sounds("main"));
    EXPECT_FALSE(Sounds("amb_day"));

    // A pause longer than what is left of the piece.
    StepSeconds(15);
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);

    manager->ContinuePlayMusic();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(fader().isPlaying());
    // Both positions are compared with those before the pause, so no playing time may be lost or
    // added.
    EXPECT_NEAR(music().time(), ambientAt, 1e-6);
    EXPECT_NEAR(fader().time(), pieceAt, 1e-6);
    EXPECT_TRUE(Sounds("main"));

    StepSeconds(5.8);  // 9.8 s of the piece played
    EXPECT_TRUE(fader().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 0.5f);
    // At 11.3 s of playing time the piece is over and the loop restored, so the watch survived the
    // pause.
    StepSeconds(1.5);
    EXPECT_FALSE(fader().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
}

TEST_F(BackgroundPieceTest, ContinueResumesNothingThatEndedOrWasStopped) {
    manager->PlayBGM("main");
    StepSeconds(11);
    ASSERT_FALSE(fader().isPlaying());
    // One source has run out and the other is stopped, so the pause finds nothing playing and
    // continuing must not start either again.
    manager->StopSound();
    manager->PauseMusic();
    manager->ContinuePlayMusic();
    EXPECT_FALSE(fader().isPlaying());
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(BackgroundPieceTest, AnotherPieceWhilePausedStartsFromItsBeginning) {
    FadeAudio* fade = manager->Fader();
    fade->Play(manager->GetAudioClip("story_a", AudioType::Fade), false, nullptr);
    StepSeconds(3);
    fade->Pause();
    fade->Play(manager->GetAudioClip("main", AudioType::Fade), false, nullptr);
    // With the old piece paused there is nothing audible to fade out, so the new one starts at
    // once.
    EXPECT_TRUE(fader().isPlaying());
    EXPECT_EQ(fader().clip()->name(), "main");
    EXPECT_LT(fader().time(), 0.1);
    // Continue has nothing held any more.
    fade->Continue();
    StepSeconds(1);
    EXPECT_NEAR(fader().time(), 1.0, 0.05);
}

}  // namespace
}  // namespace audiotest
