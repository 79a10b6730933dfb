#pragma once
// The house's world-space tip images. Instance is set each time the canvas
// is enabled and cleared only when it is destroyed.
// Template fields: references to the six images.
#include "engine/core/object/GameObject.h"
#include "engine/ui/graphics/Image.h"

class SceneCanvas : public engine::Component {
public:
    static SceneCanvas* Instance() { return instance_.Get(); }

    engine::Ref<engine::Image> makeTips;
    engine::Ref<engine::Image> bookTips;
    engine::Ref<engine::Image> frontDoorTips;
    engine::Ref<engine::Image> backDoorTips;
    engine::Ref<engine::Image> FemaleTarrow;
    engine::Ref<engine::Image> MailSystem;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<SceneCanvas> instance_;
};
