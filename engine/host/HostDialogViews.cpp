/*
 * Puts texts and click handlers on the dialogs and turns what the player does into a single
 * answer. Setup finds the template's parts by path, fills their labels and stores the callback. A
 * click, the countdown running out or the component's destruction then leads to Answer. In each
 * view the stored callback doubles as the sign that an answer is still owed: Answer takes it out,
 * closes the dialog and only then calls it, so a later answer finds nothing and is dropped.
 */
#include "engine/host/HostDialogViews.h"

#include <cmath>

#include "engine/core/app/Application.h"
#include "engine/core/app/Time.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/host/HostTexts.h"

namespace engine::host {

namespace {

// Null when nothing lies at the path. Callers check the result, so a template may lack a part.
template <class T>
T* Part(Component& owner, std::string_view path) {
    Transform* found = owner.transform()->Find(path);
    return found ? found->gameObject()->GetComponent<T>() : nullptr;
}

void SetLabel(Component& owner, std::string_view path, const std::string& text) {
    if (Text* label = Part<Text>(owner, path)) label->SetText(text);
}

void OnClick(Component& owner, std::string_view path, std::function<void()> action) {
    if (Button* button = Part<Button>(owner, path)) button->onClick.AddListener(std::move(action));
}

// Does nothing without a current application, or when the object is already due for destruction,
// as it can be when the answer comes from OnDestroy.
void Close(Component& owner) {
    GameObject* object = owner.gameObject();
    Application* application = Application::TryCurrent();
    if (application && object && !object->IsPendingDestroy()) application->Destroy(object);
}

}  // namespace

// The click handlers hold a Ref and look the view up at each click, instead of keeping a bare
// pointer to it.
void HostSignInView::Setup(int loginType, int language, std::function<void(std::optional<SignInCredentials>)> done) {
    done_ = std::move(done);
    language_ = language;
    name = Part<InputField>(*this, "Box/Name");
    password = Part<InputField>(*this, "Box/Password");
    error = Part<Text>(*this, "Box/Error");
    SetLabel(*this, "Box/Title", HostTextOf(HostText::SignInTitle, language, LoginKindName(loginType, language)));
    SetLabel(*this, "Box/Hint", HostTextOf(HostText::SignInHint, language));
    SetLabel(*this, "Box/Name/Placeholder", HostTextOf(HostText::NamePlaceholder, language));
    SetLabel(*this, "Box/Password/Placeholder", HostTextOf(HostText::PasswordPlaceholder, language));
    SetLabel(*this, "Box/OkBtn/Text", HostTextOf(HostText::SignInButton, language));
    SetLabel(*this, "Box/CancelBtn/Text", HostTextOf(HostText::Cancel, language));
    if (Text* text = error.Get()) text->SetText("");
    Ref<HostSignInView> self(this);
    OnClick(*this, "Box/OkBtn", [self] {
        if (HostSignInView* view = self.Get()) view->OnOkClick();
    });
    OnClick(*this, "Box/CancelBtn", [self] {
        if (HostSignInView* view = self.Get()) view->OnCancelClick();
    });
}

// Input that fails the check keeps the callback stored and the dialog open, so the player can try
// again. With a name given, "abcde" (5) is refused and "abcdef" (6) passes.
void HostSignInView::OnOkClick() {
    const std::string typedName = name ? name->text() : std::string();
    const std::string typedPassword = password ? password->text() : std::string();
    if (typedName.empty() || typedPassword.size() < 6) {
        if (Text* text = error.Get()) text->SetText(HostTextOf(HostText::SignInError, language_));
        return;
    }
    Answer(SignInCredentials{typedName, typedPassword});
}

void HostSignInView::OnCancelClick() { Answer(std::nullopt); }

// The order matters. The callback is moved out and the member cleared first, because Close or the
// callback may lead back here through OnDestroy, which must then find nothing to answer. The
// explicit null is needed because a moved-from std::function has no specified content.
void HostSignInView::Answer(std::optional<SignInCredentials> credentials) {
    if (!done_) return;
    auto done = std::move(done_);
    done_ = nullptr;
    Close(*this);
    done(std::move(credentials));
}

// A dialog that goes away without a click still answers, as a cancel, so the requester is not left
// waiting. After an ordinary answer this does nothing.
void HostSignInView::OnDestroy() { Answer(std::nullopt); }

// With zero seconds or less the finished text shows at once and the next Update answers true.
void HostAdvertView::Setup(float seconds, int language, std::function<void(bool)> done) {
    done_ = std::move(done);
    left_ = seconds;
    language_ = language;
    countdown = Part<Text>(*this, "Countdown");
    SetLabel(*this, "Label/Text", HostTextOf(HostText::AdvertLabel, language));
    SetLabel(*this, "Body", HostTextOf(HostText::AdvertBody, language));
    SetLabel(*this, "CloseBtn/Text", HostTextOf(HostText::Close, language));
    Ref<HostAdvertView> self(this);
    OnClick(*this, "CloseBtn", [self] {
        if (HostAdvertView* view = self.Get()) view->OnCloseClick();
    });
    ShowCountdown();
}

void HostAdvertView::ShowCountdown() {
    // Rounded up, so that 0 appears only when the time is over: 4.2 left shows 5, 0.3 shows 1, and
    // -0.1 is first raised to 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, left_)));
    // The label is rewritten only when the whole second changes, not on every frame.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (Text* text = countdown.Get()) {
        text->SetText(seconds > 0 ? HostTextOf(HostText::AdvertCountdown, language_, std::to_string(seconds))
                                  : HostTextOf(HostText::AdvertDone, language_));
    }
}

void HostAdvertView::Update() {
    // Stops the countdown once answered, in case the component is still updated before it is
    // destroyed.
    if (!done_) return;
    // Real time: the game's time scale does not shorten an advertisement.
    left_ -= Time::UnscaledDeltaTime();
    ShowCountdown();
    if (left_ <= 0.0f) Answer(true);
}

// Counts as watched only when no time is left; with 0.5 seconds to go the answer is false.
void HostAdvertView::OnCloseClick() { Answer(left_ <= 0.0f); }

void HostAdvertView::Answer(bool watched) {
    if (!done_) return;
    auto done = std::move(done_);
    done_ = nullptr;
    Close(*this);
    done(watched);
}

// Destruction before the end counts as closed early.
void HostAdvertView::OnDestroy() { Answer(false); }

void HostPayView::Setup(int payMethod, int language, std::function<void(bool)> done) {
    done_ = std::move(done);
    SetLabel(*this, "Box/Title", HostTextOf(HostText::PayTitle, language, PayMethodName(payMethod, language)));
    SetLabel(*this, "Box/Body", HostTextOf(HostText::PayBody, language));
    SetLabel(*this, "Box/PayBtn/Text", HostTextOf(HostText::PayButton, language));
    SetLabel(*this, "Box/CancelBtn/Text", HostTextOf(HostText::Cancel, language));
    Ref<HostPayView> self(this);
    OnClick(*this, "Box/PayBtn", [self] {
        if (HostPayView* view = self.Get()) view->OnPayClick();
    });
    OnClick(*this, "Box/CancelBtn", [self] {
        if (HostPayView* view = self.Get()) view->OnCancelClick();
    });
}

void HostPayView::OnPayClick() { Answer(true); }
void HostPayView::OnCancelClick() { Answer(false); }

// Clears, closes, then calls, in the same order and for the same reason as HostSignInView::Answer.
void HostPayView::Answer(bool paid) {
    if (!done_) return;
    auto done = std::move(done_);
    done_ = nullptr;
    Close(*this);
    done(paid);
}

void HostPayView::OnDestroy() { Answer(false); }

// A store purchase names the product in the title and blanks the product line. With any other
// method the title names the method and the product stands on its own line.
void HostPurchaseView::Setup(int payMethod, const std::string& productId, int language,
                             std::function<void(PurchaseChoice)> done) {
    done_ = std::move(done);
    const bool store = payMethod == kStorePurchase;
    SetLabel(*this, "Box/Title",
             store ? HostTextOf(HostText::StoreTitle, language, productId)
                   : HostTextOf(HostText::PayTitle, language, PayMethodName(payMethod, language)));
    SetLabel(*this, "Box/Product", store ? std::string() : productId);
    SetLabel(*this, "Box/Body", HostTextOf(store ? HostText::StoreBody : HostText::PayBody, language));
    SetLabel(*this, "Box/BuyBtn/Text", HostTextOf(store ? HostText::BuyButton : HostText::PayButton, language));
    SetLabel(*this, "Box/CancelBtn/Text", HostTextOf(HostText::Cancel, language));
    SetLabel(*this, "Box/FailBtn/Text", HostTextOf(HostText::FailButton, language));
    Ref<HostPurchaseView> self(this);
    const std::pair<const char*, PurchaseChoice> buttons[] = {
        {"Box/BuyBtn", PurchaseChoice::Buy}, {"Box/CancelBtn", PurchaseChoice::Cancel}, {"Box/FailBtn", PurchaseChoice::Fail}};
    for (const auto& [path, choice] : buttons) {
        // Each handler keeps its own copy of the choice, since it outlives this loop and its
        // array.
        OnClick(*this, path, [self, choice = choice] {
            if (HostPurchaseView* view = self.Get()) view->Answer(choice);
        });
    }
}

void HostPurchaseView::Answer(PurchaseChoice choice) {
    if (!done_) return;
    auto done = std::move(done_);
    done_ = nullptr;
    Close(*this);
    done(choice);
}

// Reported as Cancel and not as Fail, so a dialog torn down early does not look like a declined
// payment.
void HostPurchaseView::OnDestroy() { Answer(PurchaseChoice::Cancel); }

}  // namespace engine::host
