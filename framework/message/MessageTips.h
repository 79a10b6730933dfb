#pragma once
// Short toast lines over everything, one started per frame, newest first,
// each fading out on its own; a text equal to one waiting, or to the one
// started last, is dropped. The panel hides once nothing waits and no line
// is in flight. It never fades in.
#include <string>
#include <vector>

#include "engine/core/object/Ref.h"
#include "framework/message/MessageTipsItem.h"
#include "framework/panel/UIPanel.h"

class MessageTips : public UIPanel {
public:
    // Toast lines in flight.
    static inline int count = 0;

    // Template field: "messageTipsItem" (the line, placed in the panel or a template).
    engine::Ref<MessageTipsItem> messageTipsItem;

    static void Show(const std::string& text);
    static void Show(int docId);
    static bool IsShow();
    static MessageTips* MessageTipsInstance() { return sInstance.Get(); }

    void Show(const UIDataPtr& data, bool playTween) override;

    const std::vector<std::string>& Waiting() const { return m_Stack; }
    const std::string& CurShowTips() const { return curShowTips; }
    std::size_t PoolSize() const { return tipsPools.size(); }

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Enqueue(const std::string& text);
    MessageTipsItem* Spawn();
    void OnLineFinished(MessageTipsItem* line);

    std::vector<std::string> m_Stack;
    std::vector<engine::Ref<MessageTipsItem>> tipsPools;
    std::string curShowTips;

    static inline engine::Ref<MessageTips> sInstance;
};
