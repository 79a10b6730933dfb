/*
 * Keeps the entered text and mirrors it into the text component and placeholder. Text set from
 * code goes through Apply, typed text through OnUpdateSelected; both pass Filter, then store, show
 * and notify in that order. The editing flag spans from a click or the first selected update to
 * deselection, which reports the end of the edit.
 */
#include "engine/ui/controls/InputField.h"

#include "engine/core/app/Application.h"
#include "engine/core/data/ComponentFields.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Utf8.h"

namespace engine {

// Returns current followed by the accepted characters of incoming; current itself is not filtered
// again.
std::string InputField::Filter(const std::string& incoming, const std::u32string& current) const {
    std::u32string result = current;
    for (char32_t c : Utf8::Decode(incoming)) {
        if (c < 0x20 || c == 0x7F) continue;
        // The limit counts code points, not UTF-8 bytes, and 0 means no limit.
        if (characterLimit_ > 0 && static_cast<int>(result.size()) >= characterLimit_) break;
        switch (contentType_) {
            case ContentType::IntegerNumber:
                // A minus is accepted only as the first character, so "1-2" becomes "12".
                if (!((c >= U'0' && c <= U'9') || (c == U'-' && result.empty()))) continue;
                break;
            case ContentType::DecimalNumber:
                // As for integers, plus a single point: "1.2.3" becomes "1.23".
                if (!((c >= U'0' && c <= U'9') || (c == U'-' && result.empty()) ||
                      (c == U'.' && result.find(U'.') == std::u32string::npos))) {
                    continue;
                }
                break;
            case ContentType::Alphanumeric:
                if (!((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))) continue;
                break;
            case ContentType::Standard:
            case ContentType::Password: break;
        }
        result.push_back(c);
    }
    return Utf8::Encode(result);
}

void InputField::Apply(std::string value, bool notify) {
    const std::string filtered = Filter(value, {});
    // Compared after filtering, so a value that filters down to the present text refreshes the
    // display but runs no listeners.
    if (filtered == text_) {
        Show();
        return;
    }
    text_ = filtered;
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string value) { Apply(std::move(value), true); }

void InputField::SetTextWithoutNotify(std::string value) { Apply(std::move(value), false); }

void InputField::SetContentType(ContentType value) {
    contentType_ = value;
    Show();
}

void InputField::SetTextComponent(Text* value) {
    textComponent_ = value;
    Show();
}

void InputField::SetPlaceholder(Graphic* value) {
    placeholder_ = value;
    Show();
}

void InputField::Show() const {
    if (Text* shown = textComponent_.Get()) {
        if (contentType_ == ContentType::Password) {
            // The stars replace only what is displayed; text_ keeps the real characters.
            shown->SetText(std::string(static_cast<std::size_t>(Utf8::Length(text_)), '*'));
        } else {
            shown->SetText(text_);
        }
    }
    if (Graphic* hint = placeholder_.Get()) hint->SetEnabled(text_.empty());
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    if (!IsActive() || !IsInteractable()) return;
    Select();
    editing_ = true;
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    (void)eventData;
    if (!IsActive() || !IsInteractable()) return;
    // Set here too, so that a field selected without a click also reports its end of edit.
    editing_ = true;
    Application* app = Application::TryCurrent();
    if (!app) return;
    InputSystem& input = InputSystem::For(*app);
    std::u32string current = Utf8::Decode(text_);
    bool changed = false;
    // Backspace is handled before the typed characters: with "abc", Backspace and "d" in one frame
    // give "abd". It also frees a place under the limit.
    if (input.GetKeyDown(KeyCode::Backspace) && !current.empty()) {
        current.pop_back();
        changed = true;
    }
    const std::string typed = input.inputString();
    if (!typed.empty()) {
        const std::string next = Filter(typed, current);
        // Filter returns the old text plus additions, so equality means every typed character was
        // refused.
        if (next != Utf8::Encode(current)) {
            current = Utf8::Decode(next);
            changed = true;
        }
    }
    if (changed) {
        // Stored before the listeners run, so text() already gives them the new value.
        text_ = Utf8::Encode(current);
        Show();
        onValueChanged.Invoke(text_);
    }
    if (input.GetKeyDown(KeyCode::Return)) {
        if (EventSystem* system = eventData.eventSystem()) system->SetSelectedGameObject(nullptr);
    }
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    if (editing_) {
        // Cleared before the listeners run, so another deselection from inside one does not report
        // the end twice.
        editing_ = false;
        onEndEdit.Invoke(text_);
    }
}

// Deserialize stores the text without displaying it; this brings the components in line with it.
void InputField::Start() { Show(); }

void InputField::Deserialize(const ComponentFields& fields) {
    Selectable::Deserialize(fields);
    characterLimit_ = fields.GetInt("characterLimit", characterLimit_);
    const std::string type = fields.GetString("contentType", "");
    if (type == "Standard") contentType_ = ContentType::Standard;
    if (type == "Password") contentType_ = ContentType::Password;
    if (type == "IntegerNumber") contentType_ = ContentType::IntegerNumber;
    if (type == "DecimalNumber") contentType_ = ContentType::DecimalNumber;
    if (type == "Alphanumeric") contentType_ = ContentType::Alphanumeric;
    // Must follow the limit and content type, which Filter reads.
    if (fields.Has("text")) text_ = Filter(fields.GetString("text"), {});
    fields.ReadRef("textComponent", textComponent_);
    fields.ReadRef("placeholder", placeholder_);
}

}  // namespace engine
