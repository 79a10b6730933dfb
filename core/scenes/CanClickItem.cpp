/*
 * Answers a touch on a scene object with an animator trigger and a sound chosen by its kind.
 * Deserialize supplies the animator, trigger name and kind; OnTouch uses them, and the trigger and
 * the sound do not depend on each other.
 */
#include "core/scenes/CanClickItem.h"

#include "core/audio/AudioManager.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/log/Log.h"
#include "framework/manager/KUIManager.h"
#include "framework/panel/UIPanel.h"

namespace {

// A missing manager, panel or object counts as not active, which silences the kinds that ask.
bool HouseScreenActive() {
    KUIManager* ui = KUIManager::Existing();
    UIPanel* house = ui ? ui->GetUI("MainPanel") : nullptr;
    return house && house->gameObject() && house->gameObject()->activeInHierarchy();
}

// The click sound of a kind; "" for none.
std::string ClickSound(NPCType kind) {
    switch (kind) {
        case NPCType::Businessman: return "Alt_02";
        case NPCType::F2HDoor: return "button_01";
        case NPCType::H2FDoor: return HouseScreenActive() ? "button_01" : "";
        case NPCType::B2HDoor: return "button_09";
        case NPCType::H2BDoor: return HouseScreenActive() ? "button_09" : "";
        case NPCType::Bookrack: return HouseScreenActive() ? "button_19" : "";
        case NPCType::MailSystem: return HouseScreenActive() ? "button_21" : "";
        default: return "";
    }
}

}  // namespace

void CanClickItem::OnTouch() {
    if (engine::Animator* touched = animator.Get(); touched && !touchAction.empty()) touched->SetTrigger(touchAction);
    const std::string sound = ClickSound(buttonType);
    // By now the trigger has fired, so a kind without a sound still animates.
    if (sound.empty()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayShot(sound);
}

void CanClickItem::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("animator", animator);
    touchAction = fields.GetString("touchAction");
    // Both text and whole numbers are accepted: 3 becomes "3", so ParseNPCType handles either.
    // Other JSON types become empty text, and without the key buttonType stays as it was.
    if (const nlohmann::json* kind = fields.Raw("buttonType")) {
        NPCType parsed = NPCType::Businessman;
        const std::string text = kind->is_string() ? kind->get<std::string>()
                                 : kind->is_number_integer() ? std::to_string(kind->get<int>())
                                                             : std::string();
        if (ParseNPCType(text, parsed)) {
            // Assigned only after a successful parse, so an unknown kind is logged and the earlier
            // value kept.
            buttonType = parsed;
        } else {
            Log::E("Unknown buttonType in " + fields.sourceName() + ": " + kind->dump());
        }
    }
}
