/*
 * Queues toast texts on one panel and plays them on pooled lines. The static Show opens the panel
 * and adds the text to the waiting list, from which Update takes one text per frame and starts it
 * on a line from Spawn. When that line's fade completes, its callback puts the line back in the
 * pool and hides the panel if nothing is left.
 */
#include "framework/message/MessageTips.h"

#include <algorithm>

#include "engine/core/data/ComponentFields.h"
#include "engine/core/object/ObjectOps.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/util/UGUIHelper.h"

void MessageTips::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("messageTipsItem", messageTipsItem);
}

void MessageTips::Show(const std::string& text) {
    MessageTips* tips = UIMgr::OpenPanel<MessageTips>(UILevel::AlwayTop);
    if (!tips) {
        Log::E("No toast panel to show: " + text);
        return;
    }
    sInstance = tips;
    tips->Enqueue(text);
}

void MessageTips::Show(int docId) { Show(FrameworkHooks::Text(docId)); }

bool MessageTips::IsShow() {
    MessageTips* tips = sInstance.Get();
    return tips && tips->gameObject()->activeInHierarchy();
}

void MessageTips::Show(const UIDataPtr& data, bool playTween) {
    (void)playTween;
    // The base gets false whatever the caller asked for, which also keeps the panel's alpha
    // untouched when it hides.
    UIPanel::Show(data, false);
}

void MessageTips::Enqueue(const std::string& text) {
    if (text == curShowTips) return;
    if (std::find(m_Stack.begin(), m_Stack.end(), text) != m_Stack.end()) return;
    m_Stack.push_back(text);
}

void MessageTips::Awake() {
    // A new panel has nothing in flight, whatever the one before it left counted.
    count = 0;
    MessageTipsItem* first = messageTipsItem.Get();
    if (!first) {
        Log::E("Toast panel template without its line");
        return;
    }
    // The field may name a template instead of a line placed in the panel; then a copy under the
    // panel is used, and the template itself is never switched off or pooled.
    if (first->gameObject()->IsTemplate()) {
        engine::GameObject* made = engine::Instantiate(first->gameObject(), transform(), false);
        UGUIHelper::SetParent(made ? made->transform() : nullptr, transform());
        first = made ? made->GetComponent<MessageTipsItem>() : nullptr;
    }
    if (!first) return;
    first->gameObject()->SetActive(false);
    tipsPools.emplace_back(first);
}

MessageTipsItem* MessageTips::Spawn() {
    // Lines destroyed while pooled leave null references; removing them first means the front
    // entry taken below is a live line.
    std::erase_if(tipsPools, [](const auto& line) { return !line; });
    if (tipsPools.empty()) {
        MessageTipsItem* original = messageTipsItem.Get();
        if (!original) return nullptr;
        engine::GameObject* made = engine::Instantiate(original->gameObject(), transform(), false);
        UGUIHelper::SetParent(made ? made->transform() : nullptr, transform());
        MessageTipsItem* line = made ? made->GetComponent<MessageTipsItem>() : nullptr;
        if (!line) return nullptr;
        tipsPools.emplace_back(line);
    }
    // Taken out of the pool while it shows, so no other toast can take it meanwhile.
    MessageTipsItem* line = tipsPools.front().Get();
    tipsPools.erase(tipsPools.begin());
    line->transform()->SetLocalPosition(engine::Vector3::Zero());
    line->SetAlpha(1.0f);
    line->gameObject()->SetActive(true);
    return line;
}

void MessageTips::Update() {
    if (m_Stack.empty()) return;
    transform()->SetAsLastSibling();
    // Taking from the back gives newest first: with A then B waiting, B starts this frame and A
    // the next.
    const std::string text = m_Stack.back();
    m_Stack.pop_back();
    MessageTipsItem* line = Spawn();
    if (!line) {
        Log::E("No toast line for: " + text);
        return;
    }
    curShowTips = text;
    ++count;
    // The callback holds references instead of raw pointers because the panel or the line may be
    // destroyed before the fade ends.
    const engine::Ref<MessageTips> self(this);
    const engine::Ref<MessageTipsItem> shown(line);
    line->Show(text, [self, shown] {
        if (MessageTips* tips = self.Get()) tips->OnLineFinished(shown.Get());
    });
}

void MessageTips::OnLineFinished(MessageTipsItem* line) {
    curShowTips.clear();
    if (count > 0) --count;
    if (line) {
        line->gameObject()->SetActive(false);
        line->tween.reset();
        tipsPools.emplace_back(line);
    }
    // With two lines in flight, the first to finish takes count from 2 to 1 and the panel stays;
    // the second brings it to 0 and hides it.
    if (m_Stack.empty() && count == 0) UIMgr::HidePanel(this);
}

void MessageTips::OnDestroy() {
    // The comparison keeps a panel that is going away from clearing the reference to a newer one.
    if (sInstance.Get() == this) sInstance = nullptr;
    UIPanel::OnDestroy();
}
