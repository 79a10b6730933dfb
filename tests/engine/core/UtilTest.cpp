/*
 * Checks the small building blocks that engine code leans on: handlers that can be compared and
 * outlive their targets, loosely typed argument lists, seeded random numbers, calendar arithmetic,
 * frame timing, the main thread queue and type names. The pure helpers use plain tests, while
 * those that need live objects or frames derive from CoreTest and advance a manual clock with
 * Step. The queue and the local time offset are reached without an application object, so what one
 * test leaves there could reach the next.
 */
#include "CoreTestSupport.h"

#include <set>

#include "engine/core/util/DateTime.h"
#include "engine/core/util/Delegate.h"
#include "engine/core/util/Payload.h"
#include "engine/core/util/Random.h"
#include "engine/core/util/TypeName.h"

namespace engine::testing {
namespace {

using Handler = Delegate<void(int, const Payload&)>;

// Two methods with the same signature and the same effect, so handlers bound to them can differ
// only by which method was bound.
struct Listener {
    int calls = 0;
    void OnEvent(int, const Payload&) { ++calls; }
    void Other(int, const Payload&) { ++calls; }
};

// Unlike Listener, its lifetime belongs to the engine, which lets a handler find out that its
// target was destroyed.
struct ListeningComponent : Component {
    int calls = 0;
    void OnEvent(int, const Payload&) { ++calls; }
};

TEST(DelegateTest, IdentityFollowsTargetAndMethod) {
    Listener first;
    Listener second;
    const Handler a = Handler::Bind(&first, &Listener::OnEvent);
    EXPECT_TRUE(a.Equals(Handler::Bind(&first, &Listener::OnEvent)));
    EXPECT_FALSE(a.Equals(Handler::Bind(&second, &Listener::OnEvent)));
    EXPECT_FALSE(a.Equals(Handler::Bind(&first, &Listener::Other)));

    auto lambda = [](int, const Payload&) {};
    // Each conversion from a lambda makes a new identity, even from the same lambda object. Only a
    // copy of the handler equals it, so whoever wants to remove such a handler later has to keep
    // that copy.
    const Handler x = lambda;
    const Handler y = lambda;
    EXPECT_FALSE(x.Equals(y));
    const Handler copy = x;
    EXPECT_TRUE(copy.Equals(x));

    int owner = 0;
    // A keyed handler is identified by owner and key together, and the callable plays no part.
    // This lets a lambda be replaced or removed without keeping the first handler.
    EXPECT_TRUE(Handler::Keyed(&owner, "k", lambda).Equals(Handler::Keyed(&owner, "k", [](int, const Payload&) {})));
    EXPECT_FALSE(Handler::Keyed(&owner, "k", lambda).Equals(Handler::Keyed(&owner, "j", lambda)));
    EXPECT_FALSE(Handler::Keyed(&owner, "k", lambda).Equals(Handler::Keyed("k", lambda)));
    // An empty handler equals another empty one and not a bound one.
    EXPECT_FALSE(Handler().Equals(x));
    EXPECT_TRUE(Handler().Equals(Handler()));

    a(1, {});
    EXPECT_EQ(first.calls, 1);
}

TEST(DelegateTest, ListOfHandlersRefusesEqualOnesAndRemovesByIdentity) {
    Listener listener;
    std::vector<Handler> handlers;
    // Adds a handler only if no equal one is in the list, and tells whether it did.
    auto add = [&handlers](const Handler& h) {
        for (const auto& existing : handlers) {
            if (existing.Equals(h)) return false;
        }
        handlers.push_back(h);
        return true;
    };
    EXPECT_TRUE(add(Handler::Bind(&listener, &Listener::OnEvent)));
    EXPECT_FALSE(add(Handler::Bind(&listener, &Listener::OnEvent)));
    // The two lambdas look the same in the source but are separate identities, so both go in. With
    // the bound handler that makes three, and erasing by a freshly bound equal leaves two.
    EXPECT_TRUE(add([](int, const Payload&) {}));
    EXPECT_TRUE(add([](int, const Payload&) {}));
    std::erase_if(handlers, [&](const Handler& h) { return h.Equals(Handler::Bind(&listener, &Listener::OnEvent)); });
    EXPECT_EQ(handlers.size(), 2u);
}

class DelegateLifeTest : public CoreTest {};

TEST_F(DelegateLifeTest, BoundToADestroyedComponentDoesNothing) {
    GameObject* object = GameObject::Create("Listener");
    auto* component = object->AddComponent<ListeningComponent>();
    const Handler handler = Handler::Bind(component, &ListeningComponent::OnEvent);
    handler(1, {});
    EXPECT_EQ(component->calls, 1);
    // Destroys at once instead of at a later point in the frame, so the next line already sees a
    // dead target.
    DestroyImmediate(object);
    EXPECT_FALSE(handler.IsTargetAlive());
    handler(1, {});  // would touch freed memory if it ran

    int calls = 0;
    GameObject* guard = GameObject::Create("Guard");
    Handler guarded = Handler([&calls](int, const Payload&) { ++calls; });
    // A plain lambda has no target whose life could be followed, so the guard object stands in for
    // it. The second call comes after the guard is gone and does nothing, which leaves the count
    // at 1.
    guarded.GuardedBy(guard);
    guarded(0, {});
    DestroyImmediate(guard);
    guarded(0, {});
    EXPECT_EQ(calls, 1);
}

TEST(PayloadTest, TypedReadsNeverFailHard) {
    // The slots hold a string, an int, a bool, a string literal and an empty any. The literal is
    // stored as a character pointer, yet it must read as std::string like slot 0.
    const Payload payload{std::string("MainPanel"), 42, true, "literal", std::any{}};
    EXPECT_EQ(PayloadGet<std::string>(payload, 0), "MainPanel");
    EXPECT_EQ(PayloadGet<int>(payload, 1), 42);
    EXPECT_EQ(PayloadGet<bool>(payload, 2), true);
    EXPECT_EQ(PayloadGet<std::string>(payload, 3), "literal");

    EXPECT_EQ(PayloadGet<int>(payload, 0), std::nullopt);       // wrong type
    EXPECT_EQ(PayloadGet<float>(payload, 1), std::nullopt);     // no numeric conversion
    EXPECT_EQ(PayloadGet<std::string>(payload, 4), std::nullopt);  // empty slot
    EXPECT_EQ(PayloadGet<int>(payload, 9), std::nullopt);       // short payload
    EXPECT_EQ(PayloadGet<int>(Payload{}, 0), std::nullopt);
    // The pointer form reports a mismatch as null, so test it before dereferencing.
    EXPECT_EQ(PayloadPtr<int>(payload, 0), nullptr);
    EXPECT_EQ(*PayloadPtr<int>(payload, 1), 42);
    // Index 5 is one past the last of the five slots, so the fallback is returned.
    EXPECT_EQ(PayloadGetOr<int>(payload, 5, -1), -1);
}

TEST(RandomTest, SeededRangesRepeatAndStayInBounds) {
    Random a(7);
    Random b(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = a.Range(0, 1000);
        EXPECT_EQ(value, b.Range(0, 1000));
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 1000);
        seen.insert(value);
        const float f = a.Range(-1.0f, 1.0f);
        // The result is dropped, but the draw is needed: both generators must consume the same
        // sequence or the next integer comparison would fail.
        b.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    // 2000 draws from 1000 values should hit about 865 different ones, so 800 leaves room for
    // chance and still catches a poor spread.
    EXPECT_GT(seen.size(), 800u);
    // The integer upper bound is exclusive. An empty or reversed range gives the lower bound
    // instead of failing.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    EXPECT_EQ(a.Range(3, 4), 3);
    EXPECT_EQ(a.Range(2.5f, 2.5f), 2.5f);
    // The span between these limits does not fit in an int, so Range has to work it out in a wider
    // or unsigned type.
    const int wide = a.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(DateTimeTest, TicksAndCalendar) {
    // A tick is 100 ns, counted from the start of year 1, so the Unix epoch is a large offset.
    EXPECT_EQ(DateTime::UnixSecondsToTicks(0), 621355968000000000);
    // 15,000,000 ticks are 1.5 s and read as 1. One tick before the epoch reads as -1 and not 0,
    // so the division rounds down instead of towards zero.
    EXPECT_EQ(DateTime::TicksToUnixSeconds(621355968000000000 + 15'000'000), 1);
    EXPECT_EQ(DateTime::TicksToUnixSeconds(621355968000000000 - 1), -1);

    const CalendarTime t = DateTime::ToUtcCalendar(1709622540);  // 2024-03-05 07:09:00 UTC, a Tuesday
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 5);
    EXPECT_EQ(t.hour, 7);
    EXPECT_EQ(t.minute, 9);
    // Days of the week count from Sunday as 0.
    EXPECT_EQ(t.dayOfWeek, 2);
    EXPECT_EQ(DateTime::FromUtcCalendar(t), 1709622540);
    EXPECT_EQ(DateTime::Format(t, "yyyy-MM-dd HH:mm:ss"), "2024-03-05 07:09:00");
    // Single letters print without a leading zero, doubled ones pad to two digits.
    EXPECT_EQ(DateTime::Format(t, "yyyy/M/d"), "2024/3/5");
    EXPECT_EQ(DateTime::ToUtcCalendar(-1).year, 1969);

    // Fixes the zone at UTC+8 so the result does not depend on the machine: 07:09 becomes 15:09.
    DateTime::OverrideLocalOffset(8 * 3600);
    EXPECT_EQ(DateTime::ToLocalCalendar(1709622540).hour, 15);
    EXPECT_EQ(DateTime::ToLocalCalendar(1709665200).day, 6);  // 19:00 UTC is the next day at +8
    // The override is static, so it has to be taken away again or later tests would run with it.
    DateTime::OverrideLocalOffset(std::nullopt);
}

class ClockTest : public CoreTest {};

TEST_F(ClockTest, ManualClockDrivesFrameTimeAndUtc) {
    clock().SetUtcNowUnixSeconds(1'700'000'000);
    clock().SetFrameDelta(0.5);
    // Four frames of 0.5 s make 2 s of real time, and UTC moves along with it. Only the scaled
    // delta is capped.
    Step(4);
    EXPECT_EQ(Time::FrameCount(), 4u);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 3.0f);  // one frame never moves scaled time more than this
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(Time::UnscaledTimeAsDouble(), 2.0);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 2.0);
    EXPECT_EQ(DateTime::UtcNowUnixSeconds(), 1'700'000'002);
    EXPECT_EQ(DateTime::UtcNowTicks(), DateTime::UnixSecondsToTicks(1'700'000'002));

    // Without the higher limit the next scaled delta, 0.5 * 2 = 1, would be cut to a third of a
    // second.
    app->time().SetMaximumDeltaTime(10.0f);
    Time::SetTimeScale(2.0f);
    Step();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f);
    clock().Advance(30.0);  // e.g. a long stay in the background
    // Real time is 2.0 + 0.5 + 30 = 32.5 before another frame has run. The next frame then takes
    // in the whole gap plus its own 0.5 s.
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 32.5);
    Step();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 30.5f);

    const Stopwatch watch = Stopwatch::StartNew();
    clock().Advance(1.25);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1250);
}

TEST_F(ClockTest, RunStepsUntilQuitAndFramesAreRendered) {
    // Quits from inside its fifth Update. That frame is still finished and rendered, so updates
    // and rendered frames both come to 5.
    struct Quitter : Component {
        int frames = 0;
        void Update() override {
            if (++frames == 5) Application::Current().Quit();
        }
    };
    auto* quitter = GameObject::Create("Q")->AddComponent<Quitter>();
    app->Run();
    EXPECT_EQ(quitter->frames, 5);
    EXPECT_TRUE(app->IsQuitRequested());
    auto* headless = dynamic_cast<HeadlessRenderer*>(&app->renderer());
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(headless->frames(), 5u);
}

TEST_F(ClockTest, MainThreadQueueIsDrainedBeforeUpdate) {
    // Keeps only what it saw in its first Update. The -1 marks that none has run yet, so the
    // posted 7 must arrive earlier in the same frame.
    struct Reader : Component {
        int* seen = nullptr;
        int atUpdate = -1;
        void Update() override {
            if (atUpdate < 0) atUpdate = *seen;
        }
    };
    int value = 0;
    auto* reader = GameObject::Create("R")->AddComponent<Reader>();
    reader->seen = &value;
    MainThreadQueue::Instance().Post([&value] { value = 7; });
    Step();
    EXPECT_EQ(reader->atUpdate, 7);
}

TEST_F(ClockTest, WorkLeftByOneApplicationNeverRunsInTheNext) {
    struct Target : Component {
        int calls = 0;
    };
    // Held as a Ref and captured by value, so the posted work can ask whether the target still
    // exists.
    const Ref<Target> target = GameObject::Create("Target")->AddComponent<Target>();
    bool ran = false;
    // An answer arrives after the last frame of this application.
    MainThreadQueue::Instance().Post([target, &ran] {
        ran = true;
        if (target) ++target->calls;
    });
    // Reset first: assigning directly would build the new application while the old one is still
    // alive.
    app.reset();
    app = std::make_unique<Application>();
    Step();
    EXPECT_FALSE(ran);

    MainThreadQueue::Instance().Post([&ran] { ran = true; });
    Step();
    EXPECT_TRUE(ran) << "the new application drains its own work";
}

TEST(TypeNameTest, FullAndShortNames) {
    EXPECT_EQ(FullTypeName<Transform>(), "engine::Transform");
    EXPECT_EQ(ShortTypeName<Transform>(), "Transform");
    // Only the qualifiers in front of the outer name are dropped. Cutting at the last "::" would
    // give "D>".
    EXPECT_EQ(ShortTypeName(std::string("a::b::Box<c::D>")), "Box<c::D>");
    EXPECT_EQ(ShortTypeName(std::string("Plain")), "Plain");
}

}  // namespace
}  // namespace engine::testing
