// Taps on scene objects: every tappable object of the generated places is
// hit as its own kind through its place's camera, taps are refused while
// masked, fading or outside the event mask, and the backyard animal obeys
// the same gates.
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/scenes/AnimalController.h"
#include "core/scenes/CanClickItem.h"
#include "core/scenes/FadeCtrl.h"
#include "core/scenes/SceneTapGate.h"
#include "core/scenes/ScenesManager.h"
#include "core_world/WorldTest.h"
#include "engine/scene3d/physics/BoxCollider.h"
#include "engine/core/object/ObjectOps.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/data/ComponentRegistry.h"
#include "framework/manager/KUIManager.h"
#include "engine/scene3d/physics/Physics.h"

namespace worldtest {
namespace {

// Tests reach the tappable objects at three depths: through a ray from the place's camera, through
// the gate that accepts or refuses a kind, and through OnTouch itself. AnimalTapTest below adds
// the full way from pointer input.
class SceneTapTest : public WorldTest {
protected:
    ScenesManager& Preload(std::vector<std::string> names) {
        ScenesManager& scenes = *ScenesManager::Instance();
        bool done = false;
        scenes.PreLoadSceneAsync(std::move(names), [&done] { done = true; });
        for (int frame = 0; frame < 20 && !done; ++frame) Step();
        EXPECT_TRUE(done);
        return scenes;
    }

    // The kind hit by a tap at the object's collider centre, through the place's camera.
    std::optional<NPCType> TapKind(engine::Camera& camera, engine::BoxCollider& collider) {
        // The collider's centre is in local space, so it is moved into the world, projected to the
        // screen and sent back as a ray. If something else stands in front, the ray reports that
        // object instead.
        const engine::Vector3 centre = collider.transform()->TransformPoint(collider.center());
        const engine::Vector3 screen = camera.WorldToScreenPoint(centre);
        const auto hit = engine::Physics::Raycast(camera.ScreenPointToRay(screen.XY()));
        engine::GameObject* object = hit ? hit->gameObject() : nullptr;
        CanClickItem* item = object ? object->GetComponent<CanClickItem>() : nullptr;
        // Empty both when the ray hits nothing and when the hit object has no CanClickItem of its
        // own; parents are not searched.
        if (!item) return std::nullopt;
        return item->buttonType;
    }
};

// The kinds are compared as an ordered list, so expected follows the order of the roots and of the
// items below them. That last comparison also catches an object that has gone missing, which the
// loop over existing items could not notice.
TEST_F(SceneTapTest, EveryTappableObjectOfThePlacesIsHitAsItsKind) {
    const std::vector<std::string> places = {"FrontYard_Winter_Night_Snow", "House_Autumn_Night_L05",
                                             "Backyard_Summer_Dusk_Fog"};
    ScenesManager& scenes = Preload(places);
    const std::vector<std::vector<NPCType>> expected = {
        {NPCType::F2HDoor},
        {NPCType::H2FDoor, NPCType::H2BDoor, NPCType::Bookrack, NPCType::MakeButton, NPCType::MailSystem,
         NPCType::AdFreeItem},
        {NPCType::WoodButotn, NPCType::Businessman, NPCType::AdGetWood, NPCType::B2HDoor},
    };
    for (int place = 0; place < 3; ++place) {
        scenes.SetScene(place, true);
        // The wood and the businessman are switched on by hand so that they can be found and hit
        // like the rest.
        if (place == 2) scenes.GetWood()->gameObject()->SetActive(true);
        if (place == 2) scenes.GetBusinessman()->gameObject()->SetActive(true);
        Step();  // the house camera starts: the window pane beside it stops taking rays
        // With -1 the manager gives the camera of the place now shown, so SetScene must come
        // first.
        engine::Camera* camera = scenes.GetSceneCamera(-1);
        ASSERT_NE(nullptr, camera) << places[static_cast<std::size_t>(place)];
        std::vector<NPCType> found;
        engine::Scene* scene = app_->sceneManager().GetSceneByName(places[static_cast<std::size_t>(place)]);
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            for (CanClickItem* item : root->GetComponentsInChildren<CanClickItem>()) {
                auto* collider = item->gameObject()->GetComponent<engine::BoxCollider>();
                ASSERT_NE(nullptr, collider) << item->gameObject()->name() << " has no collider";
                const auto kind = TapKind(*camera, *collider);
                ASSERT_TRUE(kind.has_value()) << item->gameObject()->name() << " cannot be hit";
                EXPECT_EQ(item->buttonType, *kind) << item->gameObject()->name();
                found.push_back(*kind);
            }
        }
        EXPECT_EQ(expected[static_cast<std::size_t>(place)], found) << places[static_cast<std::size_t>(place)];
    }
}

// Fading and the click mask refuse taps by themselves. An empty event mask lets every kind tested
// with it through, while a filled one accepts just the kinds it lists. NPCType::All is no
// wildcard: a mask holding only it still refuses the house door.
TEST_F(SceneTapTest, TapsAreRefusedWhileMaskedFadingOrOutsideTheEventMask) {
    struct Case {
        bool fading;
        bool clickMask;
        std::vector<NPCType> eventMask;
        NPCType kind;
        bool accepted;
    } cases[] = {
        {false, false, {}, NPCType::MailSystem, true},
        {true, false, {}, NPCType::MailSystem, false},
        {false, true, {}, NPCType::MailSystem, false},
        {false, false, {NPCType::MakeButton}, NPCType::MailSystem, false},
        {false, false, {NPCType::MakeButton}, NPCType::MakeButton, true},
        {false, false, {NPCType::All}, NPCType::B2HDoor, false},
        {false, false, {NPCType::Animal, NPCType::B2HDoor}, NPCType::B2HDoor, true},
    };
    for (const auto& c : cases) {
        // All three gates are static, so each case sets every one of them and inherits nothing
        // from the case before.
        FadeCtrl::Fading = c.fading;
        GameManager::ClickEventMask = c.clickMask;
        GameManager::EventMask = c.eventMask;
        EXPECT_EQ(c.accepted, SceneTapGate::Accepts(c.kind)) << ToString(c.kind) << " fading " << c.fading
                                                              << " masked " << c.clickMask;
    }
}

TEST_F(SceneTapTest, ATouchActionFiresOnlyWithAnAnimatorAndATrigger) {
    ScenesManager& scenes = Preload({"FrontYard_Spring_Day_Clear", "House_Spring_Day", "Backyard_Spring_Day_Clear"});
    scenes.SetScene(0, true);
    Step();
    // With the front yard shown, its door is the one tappable object in view; the kind is checked
    // below in case the search finds another.
    CanClickItem* door = engine::FindObjectOfType<CanClickItem>();
    ASSERT_NE(nullptr, door);
    ASSERT_EQ(NPCType::F2HDoor, door->buttonType);
    ASSERT_NE(nullptr, door->animator.Get());
    // Called directly, past the ray and the gate, so only the touch action is tested. The frames
    // after it let the animator act on the trigger.
    door->OnTouch();
    Step(2);
    EXPECT_EQ("click", door->animator->GetCurrentAnimatorStateInfo().name);
}

// A stand-in for the house screen: the house's click sounds look for a
// panel registered as "MainPanel" that is shown.
class HouseScreenStandIn : public UIPanel {};

TEST_F(SceneTapTest, EachKindPlaysItsClickSoundAndTheHouseKindsOnlyOverTheHouseScreen) {
    // Registered under the name the template below uses, since the loader finds component types by
    // that name.
    engine::ComponentRegistry::Register<HouseScreenStandIn>("HouseScreenStandIn");
    // A folder of its own: other builds may run this test at the same time.
    const std::filesystem::path templates =
        std::filesystem::temp_directory_path() / ("scene-tap-house-screen-" + std::to_string(std::random_device{}()));
    // The UI folder matches the path given to OpenUI later, where the template root takes the
    // place of "Resources".
    std::filesystem::create_directories(templates / "UI");
    std::ofstream(templates / "UI" / "HouseScreenStandIn.json")
        << R"({"name":"HouseScreenStandIn","layer":"UI","components":[{"type":"RectTransform"},{"type":"HouseScreenStandIn"}]})";
    app_->resources().AddRoot(templates);

    engine::GameObject* sound = engine::GameObject::Create("SoundManager");
    engine::DontDestroyOnLoad(sound);  // showing a place hides the roots of the scene that was active
    AudioManager* audio = sound->AddComponent<AudioManager>();
    audio->shotAudio = engine::GameObject::Create("Shot", sound->transform())->AddComponent<engine::AudioSource>();
    ScenesManager& scenes = Preload({"FrontYard_Spring_Day_Clear", "House_Spring_Day", "Backyard_Spring_Day_Clear"});
    // The house place is shown but its screen is not. The first round of sounds depends on that
    // difference.
    scenes.SetScene(1, true);
    Step();

    // The sound a touch of the kind starts, "" for none.
    auto soundOf = [&](NPCType kind) {
        // A bare object without an animator, so a touch can have no effect but its sound.
        engine::GameObject* object = engine::GameObject::Create("Tappable");
        auto* item = object->AddComponent<CanClickItem>();
        item->buttonType = kind;
        // The count tells whether this touch started a clip; the last clip alone could be left
        // from an earlier touch.
        const std::size_t before = audio_->startedClips().size();
        item->OnTouch();
        // Removed at once, because the search for the mailbox below takes any item of kind
        // MailSystem and must not meet one of these.
        engine::DestroyImmediate(object);
        const std::deque<std::string>& started = audio_->startedClips();
        return started.size() > before ? started.back() : std::string();
    };
    struct Case {
        NPCType kind;
        // The sound expected while no house screen is shown; overTheHouse is the one expected once
        // it is. They differ for the house doors, the bookrack and the mailbox.
        std::string always;
        std::string overTheHouse;
    } cases[] = {
        {NPCType::Businessman, "Alt_02", "Alt_02"},   {NPCType::F2HDoor, "button_01", "button_01"},
        {NPCType::H2FDoor, "", "button_01"},          {NPCType::B2HDoor, "button_09", "button_09"},
        {NPCType::H2BDoor, "", "button_09"},          {NPCType::Bookrack, "", "button_19"},
        {NPCType::MailSystem, "", "button_21"},       {NPCType::MakeButton, "", ""},
        {NPCType::WoodButotn, "", ""},                {NPCType::AdFreeItem, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.always, soundOf(c.kind)) << ToString(c.kind) << " without the house screen";

    // Without the house screen the mailbox still plays its touch animation.
    CanClickItem* mailbox = nullptr;
    for (CanClickItem* item : engine::FindObjectsOfType<CanClickItem>()) {
        if (item->buttonType == NPCType::MailSystem) mailbox = item;
    }
    ASSERT_NE(nullptr, mailbox);
    ASSERT_NE(nullptr, mailbox->animator.Get());
    // The state's name is remembered rather than spelled out, as any change from it shows that the
    // trigger worked.
    const std::string idle = mailbox->animator->GetCurrentAnimatorStateInfo().name;
    const std::size_t before = audio_->startedClips().size();
    mailbox->OnTouch();
    Step(2);
    EXPECT_NE(idle, mailbox->animator->GetCurrentAnimatorStateInfo().name) << "the touch trigger fired";
    EXPECT_EQ(before, audio_->startedClips().size()) << "and no sound came with it";

    KUIManager* ui = KUIManager::Instance();
    ASSERT_NE(nullptr, ui->OpenUI("MainPanel", UILevel::Level1, nullptr, {}, "Resources/UI/HouseScreenStandIn", false));
    Step();
    for (const Case& c : cases) EXPECT_EQ(c.overTheHouse, soundOf(c.kind)) << ToString(c.kind) << " over the house screen";

    // Hiding is tested apart from never opening, because a hidden panel must also keep the house
    // sounds silent.
    ui->HideUI("MainPanel");
    Step();
    EXPECT_EQ("", soundOf(NPCType::MailSystem)) << "a hidden house screen counts as absent";
    std::filesystem::remove_all(templates);
}

// A cat is placed in the backyard and its screen point is worked out once, after two frames have
// let it start. Each touch then plays a tap at that point through the input system, so ray, gates
// and animator all take part.
class AnimalTapTest : public SceneTapTest {
protected:
    void SetUp() override {
        SceneTapTest::SetUp();
        Wake();
        ScenesManager& scenes = Preload({"FrontYard_Spring_Day_Clear", "House_Spring_Day", "Backyard_Spring_Day_Clear"});
        scenes.SetScene(2, true);
        engine::GameObject* cat =
            engine::Instantiate(app_->resources().LoadTemplate("Animal/Cat"), scenes.GetAnimal(), false);
        ASSERT_NE(nullptr, cat);
        animal = cat->GetComponent<AnimalController>();
        ASSERT_NE(nullptr, animal);
        Step(2);
        auto* collider = cat->GetComponent<engine::BoxCollider>();
        const engine::Vector3 centre = collider->transform()->TransformPoint(collider->center());
        at = scenes.GetSceneCamera(-1)->WorldToScreenPoint(centre).XY();
    }

    std::string StateAfterTouch() {
        engine::InputSystem::For(*app_).Play(engine::InputScript().Tap(at));
        // Three frames give the tap time to be played and the animator time to change state.
        Step(3);
        return animal->animator->GetCurrentAnimatorStateInfo().name;
    }

    AnimalController* animal = nullptr;
    engine::Vector2 at;
};

TEST_F(AnimalTapTest, ATouchOnTheAnimalFiresItsClick) {
    EXPECT_EQ("Idle", animal->animator->GetCurrentAnimatorStateInfo().name);
    EXPECT_EQ("click", StateAfterTouch());
    // The list of relaxes is checked in order as well as in content.
    EXPECT_EQ((std::vector<std::string>{"Relax1", "Relax2", "Relax3"}), animal->catActions);
}

// One gate is closed at a time and opened again before the next, so each "Idle" has a single
// cause. The accepted touch comes last, since it moves the animator out of "Idle" and later
// refusals could not be told from it.
TEST_F(AnimalTapTest, TheAnimalObeysTheSceneTapGates) {
    FadeCtrl::Fading = true;
    EXPECT_EQ("Idle", StateAfterTouch());
    FadeCtrl::Fading = false;
    GameManager::ClickEventMask = true;
    EXPECT_EQ("Idle", StateAfterTouch());
    GameManager::ClickEventMask = false;
    GameManager::EventMask = {NPCType::WoodButotn};
    EXPECT_EQ("Idle", StateAfterTouch());
    // A mask that lists the animal lets its tap through, the same rule as for the other kinds.
    GameManager::EventMask = {NPCType::Animal};
    EXPECT_EQ("click", StateAfterTouch());
}

}  // namespace
}  // namespace worldtest
