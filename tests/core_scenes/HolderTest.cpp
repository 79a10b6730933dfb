// The place holders: their instances, the mate's rug made tappable, and the
// place music that waits for the last tutorial (and, in the front yard, for
// no visitor).
#include "core/audio/AudioManager.h"
#include "core/scenes/BackyardCanvas.h"
#include "core/scenes/CanClickItem.h"
#include "core/scenes/FrontEvent.h"
#include "core/scenes/HouseEvent.h"
#include "core/scenes/SceneCanvas.h"
#include "core/scenes/ScenesManager.h"
#include "core_world/WorldTest.h"
#include "engine/scene3d/physics/BoxCollider.h"

namespace worldtest {
namespace {

// Each test wakes a world from its own saved state, loads the three places hidden, and then shows
// one of them if it needs to. The place music is judged by the clips playing in the engine's
// audio, so these tests cover the whole path from showing a place to hearing it.
class HolderTest : public WorldTest {
protected:
    ScenesManager& Load(const GameSystemInfo& info) {
        Wake(info);
        audio = AudioManager::Instance();
        ScenesManager& scenes = *ScenesManager::Instance();
        bool done = false;
        // The order matters: the position in this list is the place number used later, 0 for the
        // front yard, 1 for the house and 2 for the backyard.
        scenes.PreLoadSceneAsync({"FrontYard_Spring_Day_Clear", "House_Spring_Day", "Backyard_Spring_Day_Clear"},
                                 [&done] { done = true; });
        for (int frame = 0; frame < 20 && !done; ++frame) Step();
        EXPECT_TRUE(done);
        return scenes;
    }

    bool MusicPlays() const {
        for (const auto& [id, voice] : audio_->voices()) {
            if (voice.clip == "main") return true;
        }
        return false;
    }

    AudioManager* audio = nullptr;
};

// The list runs up to tutorial 7, the last one, which opens the way for the place music.
GameSystemInfo Tutored(int visitorState) {
    GameSystemInfo info;
    info.tutoialList = {1, 2, 3, 4, 5, 6, 7};
    info.VState = visitorState;
    return info;
}

// No place is shown here, so the holders must be reachable while their scenes are still hidden.
TEST_F(HolderTest, EveryPlaceHolderIsReachableAndTheRugBecomesTappable) {
    Load({});
    ASSERT_NE(nullptr, FrontEvent::Instance());
    EXPECT_NE(nullptr, FrontEvent::Instance()->KRAnim.Get());
    EXPECT_NE(nullptr, FrontEvent::Instance()->frontDoor.Get());
    EXPECT_FLOAT_EQ(20.0f, FrontEvent::Instance()->bgmWaitTime);
    ASSERT_NE(nullptr, HouseEvent::Instance());
    EXPECT_NE(nullptr, HouseEvent::Instance()->mxMaterial.Get());
    ASSERT_NE(nullptr, SceneCanvas::Instance()) << "set while the house is hidden too";
    EXPECT_NE(nullptr, SceneCanvas::Instance()->MailSystem.Get());
    ASSERT_NE(nullptr, BackyardCanvas::Instance());
    EXPECT_NE(nullptr, BackyardCanvas::Instance()->woodBC.Get());
    EXPECT_EQ("AdWood", BackyardCanvas::Instance()->mucai->name()) << "the advertisement wood pile";

    engine::Transform* rug = HouseEvent::Instance()->FemaleTarrowSpecial->transform()->Find("Cylinder001");
    ASSERT_NE(nullptr, rug);
    // A tap needs both parts: the collider to stop the ray and the CanClickItem to name the kind.
    EXPECT_NE(nullptr, rug->gameObject()->GetComponent<engine::BoxCollider>());
    CanClickItem* item = rug->gameObject()->GetComponent<CanClickItem>();
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(NPCType::FemaleTarrowRug, item->buttonType);
}

// The wait is 20 s from the moment the place is shown: silent at 19 s, playing at 21 s.
TEST_F(HolderTest, ThePlaceMusicComesAfterTheWaitOnceTheLastTutorialIsDone) {
    ScenesManager& scenes = Load(Tutored(0));
    scenes.SetSceneActive(0, true);
    StepSeconds(19);
    EXPECT_FALSE(MusicPlays());
    StepSeconds(2);
    EXPECT_TRUE(MusicPlays());
}

TEST_F(HolderTest, NoPlaceMusicBeforeTheLastTutorialOrWithAVisitorInTheFrontYard) {
    struct Case {
        GameSystemInfo info;
        int place;
        bool music;
    } cases[] = {
        {GameSystemInfo{}, 2, false},  // backyard before tutorial 7
        {Tutored(1), 0, false},        // a visitor waits in the front yard
        {Tutored(1), 2, true},         // the backyard does not mind the visitor
    };
    for (const auto& c : cases) {
        // Each case needs a fresh world, or music and holders of the last one would remain. The
        // teardown comes first because the fixture is already set up on entry, and the final world
        // is left for googletest to tear down.
        TearDown();
        SetUp();
        ScenesManager& scenes = Load(c.info);
        scenes.SetSceneActive(c.place, true);
        // Well past the 20 s wait, so silence here comes from the tutorial or the visitor and not
        // from too short a time.
        StepSeconds(25);
        EXPECT_EQ(c.music, MusicPlays()) << "place " << c.place;
    }
}

}  // namespace
}  // namespace worldtest
