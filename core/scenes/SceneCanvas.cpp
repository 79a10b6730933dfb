/*
 * Publishes the most recently enabled canvas and its tip images to other code.
 */
#include "core/scenes/SceneCanvas.h"

#include "engine/core/data/ComponentFields.h"

void SceneCanvas::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("makeTips", makeTips);
    fields.ReadRef("bookTips", bookTips);
    fields.ReadRef("frontDoorTips", frontDoorTips);
    fields.ReadRef("backDoorTips", backDoorTips);
    fields.ReadRef("FemaleTarrow", FemaleTarrow);
    fields.ReadRef("MailSystem", MailSystem);
}

void SceneCanvas::OnEnable() { instance_ = this; }

void SceneCanvas::OnDestroy() {
    // A canvas destroyed late must not clear the reference a newer one has set.
    if (instance_.Get() == this) instance_ = nullptr;
}
