#pragma once
// The reactive-stream sample: opens its panel and runs one demo at a time,
// picked by the typed key ("a" to "h"); the space key ends every
// subscription it collected.
//
// Template fields: "pictureUrl" (the picture of the "s" demo).
#include <string>

#include "devtools/samples/reactive/Disposable.h"
#include "devtools/samples/reactive/ObservableLogger.h"
#include "devtools/samples/reactive/ReactiveCollection.h"
#include "devtools/samples/reactive/ReactiveProperty.h"
#include "engine/core/object/Component.h"

class TestReactive : public engine::Component {
public:
    static const rx::Logger logger;

    // No public picture is fetched by default: the game server's address.
    std::string pictureUrl = "http://127.0.0.1:8090/sample.png";

    TestReactive() = default;
    // A copy takes the settings; subscriptions and demo state start empty.
    TestReactive(const TestReactive& other) : engine::Component(other), pictureUrl(other.pictureUrl) {}

    // Starts the demo a key names; false (nothing changed) for any other text.
    bool RunDemo(const std::string& key);
    std::size_t SubscriptionCount() const { return mSubscriptions.Count(); }
    const std::string& CurrentDemo() const { return mCurrentDemo; }

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    rx::Disposable DoublePress();
    rx::Disposable DownloadPicture();
    rx::Disposable FlipValue();
    rx::Disposable LogSample();
    rx::Disposable ObserveCollection();
    rx::Disposable WatchPosition();

    rx::CompositeDisposable mSubscriptions;
    rx::Disposable mCurrent;
    rx::Disposable mLogRoute;
    std::string mCurrentDemo;
    rx::ReactiveProperty<bool> mFlag;
    rx::ReactiveCollection<int> mCollection;
};
