#pragma once
// A one-line text entry. A press selects it; while selected it takes the
// characters typed each frame (Backspace removes the last one, Return ends
// the edit and lets go of the selection). The text shows in its text
// component (stars for passwords) and the placeholder shows while it is empty.
// Value-changed listeners run on every change, end-edit listeners when
// editing ends. The limit and the content type filter what is typed.
// Template fields: those of Selectable, "text", "characterLimit",
// "contentType" ("Standard" | "Password" | "IntegerNumber" | "DecimalNumber" |
// "Alphanumeric"), "textComponent" and "placeholder" (references).
#include <string>

#include "engine/ui/controls/ListenerList.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Text.h"

namespace engine {

class InputField : public Selectable, public UpdateSelectedHandler, public PointerClickHandler {
public:
    enum class ContentType { Standard, Password, IntegerNumber, DecimalNumber, Alphanumeric };

    ListenerList<const std::string&> onValueChanged;
    ListenerList<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Filtered and limited like typing; listeners run when the text changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int value) { characterLimit_ = value < 0 ? 0 : value; }
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType value);
    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* value);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* value);
    bool isFocused() const { return hasSelection(); }

    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void Deserialize(const ComponentFields& fields) override;

protected:
    void Start() override;

private:
    std::string Filter(const std::string& incoming, const std::u32string& current) const;
    void Apply(std::string value, bool notify);
    void Show() const;

    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    bool editing_ = false;
};

}  // namespace engine
