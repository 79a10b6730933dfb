/*
 * Runs small reactive-stream demos chosen by typed keys. Update passes the typed text to RunDemo,
 * which ends the running demo, starts the new one and keeps its Disposable in mCurrent. Space
 * stops whatever is running, and OnDestroy releases everything. Each demo method returns a handle
 * that must end all the subscriptions it made.
 */
#include "devtools/samples/TestReactive.h"

#include <cstdint>
#include <string>

#include "devtools/samples/UITestReactive.h"
#include "devtools/samples/reactive/FrameStreams.h"
#include "devtools/samples/reactive/ObservableWWW.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/input/Input.h"
#include "engine/scene3d/assets/Texture.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/res/ResMgr.h"

const rx::Logger TestReactive::logger("L Log");

namespace {

// Width and height from a PNG header; nothing for other data.
bool PngSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature takes 8 bytes and the first chunk's length and type 8 more, so width starts at
    // byte 16, height at 20, and both end at 24.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) return false;
    auto read = [&](std::size_t at) {
        // Big-endian: bytes 0, 0, 2, 128 give 2 x 256 + 128 = 640. The unsigned type keeps the
        // shift by 24 from overflowing.
        return static_cast<int>((std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]});
    };
    width = read(16);
    height = read(20);
    // Also refuses sizes whose top bit is set, which turn negative as int.
    return width > 0 && height > 0;
}

}  // namespace

void TestReactive::Deserialize(const engine::ComponentFields& fields) {
    engine::Component::Deserialize(fields);
    pictureUrl = fields.GetString("pictureUrl", pictureUrl);
}

void TestReactive::Start() {
    ResMgr::Instance();
    UIMgr::OpenPanel<UITestReactive>(UILevel::Level1);
    mLogRoute = rx::LogToEngineLog();
}

void TestReactive::OnDestroy() {
    mCurrent.Dispose();
    mSubscriptions.Dispose();
    // The log route goes last, so it is still in place while the demos shut down.
    mLogRoute.Dispose();
}

void TestReactive::Update() {
    const std::string typed = engine::Input::inputString();
    // Space is left out here because it is the stop key, handled below.
    if (!typed.empty() && typed != " ") {
        Log::I(typed);
        RunDemo(typed);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        mCurrent.Dispose();
        // Clear rather than Dispose, since RunDemo adds to mSubscriptions again later.
        mSubscriptions.Clear();
        mCurrentDemo.clear();
    }
}

bool TestReactive::RunDemo(const std::string& key) {
    rx::Disposable (TestReactive::*demo)() = nullptr;
    if (key == "a") demo = &TestReactive::DoublePress;
    else if (key == "s") demo = &TestReactive::DownloadPicture;
    else if (key == "d") demo = &TestReactive::FlipValue;
    else if (key == "f") demo = &TestReactive::LogSample;
    else if (key == "g") demo = &TestReactive::ObserveCollection;
    else if (key == "h") demo = &TestReactive::WatchPosition;
    // An unknown key, or several characters typed in one frame, returns before the running demo is
    // touched.
    if (!demo) return false;
    mCurrent.Dispose();
    mCurrentDemo = key;
    mCurrent = (this->*demo)();
    mSubscriptions.Add(mCurrent);
    return true;
}

// Groups clicks into bursts: the throttled copy of the stream fires after a pause of 0.25 and
// closes the buffer. Clicks at 0, 0.2 and 0.4 give one batch of three at about 0.65. A single
// click logs only the first message.
rx::Disposable TestReactive::DoublePress() {
    auto presses = rx::EveryUpdate().Where([](const long&) { return engine::Input::GetMouseButtonDown(0); });
    return presses.Buffer(rx::Throttle(presses, 0.25)).Subscribe([](const std::vector<long>& batch) {
        Log::I("在检测");
        if (batch.size() > 1) Log::I("按下次数" + std::to_string(batch.size()));
    });
}

rx::Disposable TestReactive::DownloadPicture() {
    return rx::ObservableWWW::GetBytes(pictureUrl).Subscribe([](const rx::WWWResult& result) {
        int width = 0;
        int height = 0;
        if (!result.ok || !PngSize(result.bytes, width, height)) {
            Log::E("请求错误");
            return;
        }
        // The panel is looked up when the data arrives, as it may have closed during the download.
        UITestReactive* panel = UIMgr::GetPanel<UITestReactive>();
        engine::RawImage* image = panel ? panel->image.Get() : nullptr;
        if (!image) return;
        // The texture receives only a name and the size read from the header; no pixels are
        // decoded here.
        auto texture = std::make_shared<engine::Texture>();
        texture->name = "sample";
        texture->width = width;
        texture->height = height;
        image->SetTexture(texture);
    });
}

// mFlag is a member, so its value carries over from one run of the demo to the next.
rx::Disposable TestReactive::FlipValue() {
    rx::Disposable changes = mFlag.Subscribe([](const bool&) { Log::I("值改变"); });
    rx::Disposable flips = rx::EveryUpdate()
                               .Where([](const long&) { return engine::Input::GetKeyDown(engine::KeyCode::T); })
                               .Subscribe([this](const long&) { mFlag.SetValue(!mFlag.Value()); });
    // One handle for both subscriptions, so disposing it stops the logging and the T key together.
    return rx::Disposable([changes, flips] {
        changes.Dispose();
        flips.Dispose();
    });
}

rx::Disposable TestReactive::LogSample() {
    Log::I(rx::Unit{}.ToString());
    logger.Log("sample");
    // Nothing keeps running, so there is nothing for the handle to end.
    return rx::Disposable();
}

rx::Disposable TestReactive::ObserveCollection() {
    rx::Disposable counts = mCollection.ObserveCountChanged().Subscribe(
        [](const int& count) { Log::I("count " + std::to_string(count)); });
    rx::Disposable adds = mCollection.ObserveAdd().Subscribe(
        [](const rx::CollectionEvent<int>& added) { Log::I("add " + std::to_string(added.Value)); });
    rx::Disposable removes = mCollection.ObserveRemove().Subscribe(
        [](const rx::CollectionEvent<int>& removed) { Log::I("remove " + std::to_string(removed.Value)); });
    // The subscriptions come first so that they see these changes. Adding and then removing the
    // same value leaves the collection as it was for the next run.
    mCollection.Add(1);
    mCollection.Remove(1);
    return rx::Disposable([counts, adds, removes] {
        counts.Dispose();
        adds.Dispose();
        removes.Dispose();
    });
}

rx::Disposable TestReactive::WatchPosition() {
    // Held as a Ref because the stream may outlive the transform; once that is gone, the position
    // reads as a default Vector3.
    engine::Ref<engine::Transform> watched = transform();
    return rx::ObserveEveryValueChanged<engine::Vector3>([watched] {
               const engine::Transform* place = watched.Get();
               return place ? place->position() : engine::Vector3();
           })
        .Subscribe([](const engine::Vector3& position) {
            Log::I("(" + logtext::FromDouble(position.x) + ", " + logtext::FromDouble(position.y) + ", " +
                   logtext::FromDouble(position.z) + ")");
        });
}
