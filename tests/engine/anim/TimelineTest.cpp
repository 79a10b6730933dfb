/*
 * Checks TimelinePlayer and TimelineAsset: when a timeline stops, who is told, what its tracks do
 * to bound objects, and how seeking, pausing and bad assets behave. MakePlayer creates a player
 * with a handler that counts into the fixture's stops, so one number covers the players a test
 * makes through it. Time moves in quarter-second frames through Step, so Arrival, two seconds
 * long, takes eight frames and Opening, four seconds long, takes sixteen. Play and SetTime apply
 * the timeline's state at once, while reaching the end and calling the handlers happens inside a
 * frame.
 */
#include "AnimTestSupport.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/app/Time.h"
#include "engine/core/data/Resources.h"

namespace engine::testing {
namespace {

// Gives the tests a member function to bind, so that a handler can be removed by building an equal
// one instead of keeping the first.
class Listener : public Component {
public:
    int heard = 0;
    void OnStopped(TimelinePlayer&) { ++heard; }
};

class TimelineTest : public AnimTest {
protected:
    // An empty asset name leaves the player without a timeline. The counting handler is added
    // first and so runs before those the tests add, and it checks that the player has already
    // stopped and rewound to 0 when handlers are called.
    TimelinePlayer* MakePlayer(const std::string& asset, const std::string& name = "Director") {
        auto* player = GameObject::Create(name)->AddComponent<TimelinePlayer>();
        if (!asset.empty()) player->SetAsset(TimelineAsset::Load(asset));
        player->AddStopped([this](TimelinePlayer& stopped) {
            ++stops;
            EXPECT_FALSE(stopped.isPlaying());
            EXPECT_DOUBLE_EQ(stopped.time(), 0.0);
        });
        return player;
    }

    // Shared by the players made in one test, so a test with two players that each stop once
    // expects 2.
    int stops = 0;
};

TEST_F(TimelineTest, StopsAndSaysSoAtTheEnd) {
    TimelinePlayer* player = MakePlayer("Timeline/Arrival");
    EXPECT_DOUBLE_EQ(player->duration(), 2.0);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    // Seven frames reach 1.75 of 2.0 s. The eighth lands on the end and stops in that same frame,
    // without needing one more to notice it.
    Step(7);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 1.75);
    EXPECT_EQ(stops, 0);
    Step();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(stops, 1);
    // Another full length goes by to show that the end is announced once and that the timeline
    // does not start over.
    Step(8);
    EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, StopSaysSoOnlyWhenSomethingPlayed) {
    TimelinePlayer* player = MakePlayer("Timeline/Arrival");
    // Stopping an idle player calls no handler. The same holds for the second of the two Stop
    // calls further down.
    player->Stop();
    EXPECT_EQ(stops, 0);
    player->Play();
    Step(2);
    player->Stop();
    player->Stop();
    EXPECT_EQ(stops, 1);
    player->Play();  // from the start again
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    Step(8);
    EXPECT_EQ(stops, 2);
}

TEST_F(TimelineTest, HandlersCanBeRemovedEvenWhileTheyAreCalled) {
    TimelinePlayer* player = MakePlayer("Timeline/Arrival");
    auto* listener = player->gameObject()->AddComponent<Listener>();
    player->AddStopped(TimelinePlayer::StoppedHandler::Bind(listener, &Listener::OnStopped));
    // A second handler bound to the same object and method equals the first, which is how it is
    // found and removed. The listener therefore hears nothing in either run.
    player->RemoveStopped(TimelinePlayer::StoppedHandler::Bind(listener, &Listener::OnStopped));

    int once = 0;
    // Declared before it is assigned so that the lambda can capture it by reference and hand it to
    // RemoveStopped. It has to outlive the runs below for that reason.
    TimelinePlayer::StoppedHandler selfRemoving;
    selfRemoving = [&](TimelinePlayer& stopped) {
        ++once;
        stopped.RemoveStopped(selfRemoving);
    };
    player->AddStopped(selfRemoving);
    int after = 0;
    // Stands right behind the handler that removes itself. If the removal shifted the list under
    // the loop, this one would be skipped in the first run and count 1 instead of 2.
    player->AddStopped([&](TimelinePlayer&) { ++after; });

    for (int run = 0; run < 2; ++run) {
        player->Play();
        player->Stop();
    }
    EXPECT_EQ(listener->heard, 0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(stops, 2);
}

TEST_F(TimelineTest, TracksActOnTheObjectsBoundToTheirNames) {
    TimelinePlayer* player = MakePlayer("Timeline/Arrival");
    GameObject* visitor = GameObject::Create("Visitor");
    Animator* walker = MakeAnimator(R"({"layers": [{"stateMachine": {"states": [
        {"name": "Idle", "loop": true, "length": 1}, {"name": "Walk", "loop": true, "length": 1},
        {"name": "Wave", "length": 1}]}}]})", "Walker");
    auto* sound = GameObject::Create("Sound")->AddComponent<AudioSource>();
    // A binding ties a name used by the asset's tracks to a scene object or a component.
    // GetBinding returns the very pointer that was bound, and null for a name without a binding.
    player->SetBinding("Visitor", visitor);
    player->SetBinding("Walker", walker);
    player->SetBinding("Sound", sound->gameObject());
    EXPECT_EQ(player->GetBinding("Walker"), walker);
    EXPECT_EQ(player->GetBinding("Nobody"), nullptr);

    player->Play();
    // Play has already applied time 0, before any Step: the visitor is hidden because its clip has
    // not begun, and the walker is in Walk.
    EXPECT_FALSE(visitor->activeSelf());
    EXPECT_EQ(walker->GetCurrentAnimatorStateInfo().name, "Walk");
    Step(2);
    EXPECT_TRUE(visitor->activeSelf());
    // Half a second in, the walker is halfway through a move that brings it to x = 10 after one
    // second.
    EXPECT_NEAR(walker->transform()->localPosition().x, 5.0f, 1e-4f);
    EXPECT_FALSE(sound->isPlaying());
    Step(2);
    EXPECT_EQ(walker->GetCurrentAnimatorStateInfo().name, "Wave");
    EXPECT_NEAR(walker->transform()->localPosition().x, 10.0f, 1e-4f);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->clip(), nullptr);  // a one-shot: the source's own clip is left alone
    Step(2);
    EXPECT_FALSE(visitor->activeSelf());
    Step(2);
    EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, SeekingBeforeOrWhilePlaying) {
    // Covers both orders: a time set before Play must not be rewound by it, and a time set during
    // play must update the bound object at once.
    for (bool seekFirst : {true, false}) {
        TimelinePlayer* player = MakePlayer("Timeline/Opening");
        GameObject* hero = GameObject::Create("Hero");
        player->SetBinding("Hero", hero);
        if (seekFirst) {
            player->SetTime(3.0);
            player->Play();
        } else {
            player->Play();
            EXPECT_FALSE(hero->activeSelf());
            player->SetTime(3.0);
        }
        EXPECT_TRUE(hero->activeSelf()) << seekFirst;
        // From 3.0, three frames reach 3.75 and the fourth reaches the end at 4.0, where the hero
        // is hidden again.
        Step(3);
        EXPECT_TRUE(player->isPlaying()) << seekFirst;
        Step();
        EXPECT_FALSE(player->isPlaying()) << seekFirst;
        EXPECT_FALSE(hero->activeSelf()) << seekFirst;
    }
    EXPECT_EQ(stops, 2);
}

TEST_F(TimelineTest, TemplateHoldsItsPlayerOneLevelBelowTheRoot) {
    GameObject* scene = Instantiate(app->resources().LoadTemplate("Other/EnterScene"));
    ASSERT_TRUE(scene);
    auto* player = scene->GetComponentInChildren<TimelinePlayer>(true);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->transform()->parent(), scene->transform());
    GameObject* hero = scene->transform()->Find("Hero")->gameObject();
    EXPECT_EQ(player->GetBinding("Hero"), hero);  // the copy's own hero, not the template's

    // This player comes from the template and not from MakePlayer, so the fixture's count does not
    // see it.
    bool stopped = false;
    player->AddStopped([&](TimelinePlayer&) { stopped = true; });
    player->SetTime(3.0);
    player->Play();
    EXPECT_TRUE(hero->activeSelf());
    Step(4);
    EXPECT_TRUE(stopped);
}

TEST_F(TimelineTest, PlayerWithoutATimelineStopsInTheFirstFrame) {
    TimelinePlayer* player = MakePlayer("");
    player->Play();
    EXPECT_TRUE(log.Contains("TimelinePlayer on Director has no timeline"));
    // Even with nothing to play, the stop waits for the next frame. Code that adds its handler
    // just after calling Play is therefore still told, and one waiting for the end is not left
    // hanging.
    EXPECT_EQ(stops, 0);
    Step();
    EXPECT_EQ(stops, 1);

    auto* missing = GameObject::Create("Other")->AddComponent<TimelinePlayer>();
    // Loading a missing asset logs the path and gives null, and SetAsset accepts that null.
    missing->SetAsset(TimelineAsset::Load("Timeline/NotThere"));
    EXPECT_TRUE(log.Contains("Resource not found: Timeline/NotThere"));
    EXPECT_EQ(missing->asset(), nullptr);
}

TEST_F(TimelineTest, HeldWhileInactiveAndStepsOnTheChosenTime) {
    TimelinePlayer* held = MakePlayer("Timeline/Opening", "Held");
    TimelinePlayer* unscaled = MakePlayer("Timeline/Opening", "Unscaled");
    unscaled->SetUpdateMode(TimelineUpdateMode::UnscaledTime);
    held->Play();
    unscaled->Play();
    Step(2);
    held->gameObject()->SetActive(false);
    Time::SetTimeScale(0.0f);
    // The unscaled player has 0.5 s behind it and needs 14 of these 20 frames to finish. The held
    // one keeps its time and still counts as playing, since being inactive is a pause and not a
    // stop.
    Step(20);
    EXPECT_TRUE(held->isPlaying());
    EXPECT_DOUBLE_EQ(held->time(), 0.5);
    EXPECT_FALSE(unscaled->isPlaying());  // four seconds of real time went by

    Time::SetTimeScale(1.0f);
    held->gameObject()->SetActive(true);
    // Resumes at 0.5: thirteen frames bring it to 3.75, and the next one ends it.
    Step(13);
    EXPECT_TRUE(held->isPlaying());
    Step();
    EXPECT_FALSE(held->isPlaying());
    EXPECT_EQ(stops, 2);
}

TEST_F(TimelineTest, StoppedHandlersMayReplayOrDestroyThePlayer) {
    TimelinePlayer* player = MakePlayer("Timeline/Opening");
    bool replayed = false;
    // Replays on the first stop and destroys the player on the second. It returns right after
    // destroying, because the reference it was given is dead from then on.
    player->AddStopped([&](TimelinePlayer& stopped) {
        if (replayed) {
            DestroyImmediate(stopped.gameObject());
            return;
        }
        replayed = true;
        stopped.Play();
    });
    int late = 0;
    player->AddStopped([&](TimelinePlayer&) { ++late; });
    // Used after the second run, when the raw player pointer may no longer be touched.
    Ref<TimelinePlayer> ref = player;
    player->Play();
    Step(16);
    EXPECT_TRUE(player->isPlaying());
    // The replay did not cut the round of calls short: the handler behind it was still told about
    // the first stop.
    EXPECT_EQ(late, 1);
    Step(16);
    EXPECT_FALSE(ref);
    EXPECT_EQ(late, 1);  // the player was gone before the later handler's turn
}

TEST_F(TimelineTest, AssetLengthTracksAndClipsByName) {
    // The name is the last part of the path in the second argument; the JSON holds no name for the
    // asset itself. An unknown track type is logged and left out while the other tracks are kept.
    TimelineAssetPtr asset = TimelineAsset::Parse(R"({"tracks": [
        {"name": "Props", "type": "activation", "clips": [{"name": "on", "start": 1, "duration": 2}]},
        {"name": "Sound", "type": "audio", "clips": [{"name": "knock", "start": 2.75, "audio": "Audio/SFX/knock"}]},
        {"name": "Lights", "type": "lighting", "clips": []}]})", "Timeline/Props");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->name(), "Props");
    // The end of the latest clip, not a sum: Props ends at 1 + 2 = 3, Sound at 2.75 + 0.5 = 3.25.
    // The knock gives no duration in the JSON and takes the 0.5 s of its audio clip.
    EXPECT_DOUBLE_EQ(asset->duration(), 3.25);
    EXPECT_TRUE(log.Contains("track 'Lights' of unknown type 'lighting'"));
    ASSERT_TRUE(asset->FindTrack("Sound"));
    EXPECT_EQ(asset->FindTrack("Lights"), nullptr);
    const TimelineClip* knock = asset->FindTrack("Sound")->FindClip("knock");
    ASSERT_TRUE(knock);
    EXPECT_DOUBLE_EQ(knock->duration, 0.5);
    EXPECT_EQ(asset->FindTrack("Props")->FindClip("off"), nullptr);
    // Tracks must be an array; an object in its place makes Parse return null instead of an empty
    // timeline.
    EXPECT_FALSE(TimelineAsset::Parse(R"({"tracks": {"name": "x"}})", "bad"));
}

}  // namespace
}  // namespace engine::testing
