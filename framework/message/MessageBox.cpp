/*
 * Turns each kind of message request into a MsgBoxInfo and serves them all through one shared box.
 * The static calls end in Request, which finds or opens the box and passes the info to
 * ShowMessageBox, where it is merged, left waiting or shown. A button click runs the callback and
 * then CloseMsgBox, which shows the next waiting request or closes the panel. sInstance holds the
 * box in use, _curBoxInfo the request on screen and m_Stack those waiting.
 */
#include "framework/message/MessageBox.h"

#include <algorithm>

#include "engine/base/LogSink.h"
#include "engine/core/data/ComponentFields.h"
#include "framework/hooks/FrameworkHooks.h"
#include "framework/log/Log.h"
#include "framework/manager/UIMgr.h"
#include "framework/message/MessageBoxNormal.h"
#include "framework/util/UGUIHelper.h"

namespace {

// Joins two callbacks into one that runs them in order; if either is empty the other is returned
// alone, since calling an empty std::function throws. Chaining repeats: A with B, then with C,
// runs A, B, C.
template <class Callback>
Callback Chain(Callback first, Callback second) {
    if (!first) return second;
    if (!second) return first;
    return [first = std::move(first), second = std::move(second)](auto... args) {
        first(args...);
        second(args...);
    };
}

std::string Title() { return std::string(MessageBox::kDefaultTitle); }

}  // namespace

void MessageBox::Deserialize(const engine::ComponentFields& fields) {
    fields.ReadRef("tableGroup", tableGroup);
    fields.ReadRef("InputField", InputField);
}

void MessageBox::Show(const std::string& content, MsgBoxCallback callback) {
    Show(Title(), content, FrameworkHooks::Text(kOkDocId), std::move(callback));
}

void MessageBox::Show(int contentDocId, MsgBoxCallback callback) {
    Show(FrameworkHooks::Text(contentDocId), std::move(callback));
}

void MessageBox::Show(const std::string& title, const std::string& content, MsgBoxCallback callback) {
    Show(title, content, FrameworkHooks::Text(kOkDocId), std::move(callback));
}

void MessageBox::Show(const std::string& title, const std::string& content, const std::string& okText,
                      MsgBoxCallback callback) {
    MsgBoxInfo info;
    info.mStyle = MessageBoxStyle::OK;
    info.mTitleTxt = title;
    info.mContentTxt = content;
    info.mOKTxt = okText;
    info.mCallback = std::move(callback);
    Request(std::move(info));
}

void MessageBox::Show(MsgBoxInfo info) { Request(std::move(info)); }

void MessageBox::ShowWithCancel(const std::string& title, const std::string& content, const std::string& okText,
                                const std::string& cancelText, MsgBoxCallback callback) {
    MsgBoxInfo info;
    info.mStyle = MessageBoxStyle::OKCancel;
    info.mTitleTxt = title;
    info.mContentTxt = content;
    info.mOKTxt = okText;
    info.mCancelTxt = cancelText;
    info.mCallback = std::move(callback);
    Request(std::move(info));
}

void MessageBox::ShowWithCancel(const std::string& content, MsgBoxCallback callback) {
    ShowWithCancel(Title(), content, FrameworkHooks::Text(kOkDocId), FrameworkHooks::Text(kCancelDocId),
                   std::move(callback));
}

void MessageBox::ShowWithCancel(int contentDocId, MsgBoxCallback callback) {
    ShowWithCancel(FrameworkHooks::Text(contentDocId), std::move(callback));
}

void MessageBox::ShowWithCancel(engine::Transform* parent, const std::string& title, const std::string& content,
                                const std::string& okText, const std::string& cancelText, MsgBoxCallback callback) {
    (void)parent;
    ShowWithCancel(title, content, okText, cancelText, std::move(callback));
}

// The cancel text is filled in for every style; the view receives the style along with it.
void MessageBox::ShowWithTitle(int titleDocId, int contentDocId, MessageBoxStyle style, MsgBoxCallback callback) {
    MsgBoxInfo info;
    info.mStyle = style;
    info.mTitleTxt = FrameworkHooks::Text(titleDocId);
    info.mContentTxt = FrameworkHooks::Text(contentDocId);
    info.mOKTxt = FrameworkHooks::Text(kOkDocId);
    info.mCancelTxt = FrameworkHooks::Text(kCancelDocId);
    info.mCallback = std::move(callback);
    Request(std::move(info));
}

// The answer comes through mInputCallback, which also receives the typed text; mCallback stays
// empty.
void MessageBox::ShowInputFiled(const std::string& title, const std::string& content, MsgBoxInputCallback callback) {
    MsgBoxInfo info;
    info.mStyle = MessageBoxStyle::InputField;
    info.mTitleTxt = title;
    info.mContentTxt = content;
    info.mOKTxt = FrameworkHooks::Text(kOkDocId);
    info.mInputCallback = std::move(callback);
    Request(std::move(info));
}

bool MessageBox::IsShow() {
    MessageBox* box = sInstance.Get();
    return box && box->gameObject()->activeInHierarchy();
}

void MessageBox::Request(MsgBoxInfo info) {
    info.mSeq = ++sSeq;
    MessageBox* box = sInstance.Get();
    // A box closed earlier in this frame is on its way out: the request gets a box of its own.
    if (box && box->gameObject()->IsPendingDestroy()) {
        sInstance = nullptr;
        box = nullptr;
    }
    if (!box) {
        box = UIMgr::OpenPanel<MessageBox>(UILevel::AlwayTop, nullptr, {}, {}, true);
        if (!box) {
            Log::E("No message box to show: " + info.mContentTxt);
            return;
        }
        sInstance = box;
        // A freshly opened box is switched off so that ShowMessageBox takes it for idle and shows
        // the request at once. Left active, it would count as busy and the request would stay in
        // m_Stack behind an empty box.
        box->gameObject()->SetActive(false);
    }
    box->ShowMessageBox(std::move(info));
}

// Only the content text decides whether two requests are the same, and the one on screen is
// checked before the waiting ones. The later request's title, style and button texts are dropped;
// just its callbacks carry over.
void MessageBox::ShowMessageBox(MsgBoxInfo info) {
    MsgBoxInfo* surviving = nullptr;
    if (_curBoxInfo && _curBoxInfo->mContentTxt == info.mContentTxt) surviving = &*_curBoxInfo;
    for (auto& waiting : m_Stack) {
        if (!surviving && waiting.mContentTxt == info.mContentTxt) surviving = &waiting;
    }
    if (surviving) {
        engine::LogSink::Write(engine::LogSeverity::Info, "相同的 msg");
        surviving->mCallback = Chain(std::move(surviving->mCallback), std::move(info.mCallback));
        surviving->mInputCallback = Chain(std::move(surviving->mInputCallback), std::move(info.mInputCallback));
        return;
    }
    engine::LogSink::Write(engine::LogSeverity::Info, "add msg");
    m_Stack.push_back(std::move(info));
    if (gameObject()->activeInHierarchy()) return;
    // An idle box takes the newest entry, which is the one just pushed. CloseMsgBox takes from the
    // same end: with A on screen and B, then C waiting, C comes next and B after it.
    MsgBoxInfo next = std::move(m_Stack.back());
    m_Stack.pop_back();
    _ShowMessageBox(std::move(next));
}

void MessageBox::_ShowMessageBox(MsgBoxInfo info) {
    gameObject()->SetActive(true);
    transform()->SetAsLastSibling();
    _curBoxInfo = std::move(info);
    const MsgBoxInfo& shown = *_curBoxInfo;
    int tab = 0;
    // TitleAndContent is tested first and selects tab 1; a style with neither flag uses tab 0.
    if (HasStyle(shown.mStyle, MessageBoxStyle::TitleAndContent)) {
        tab = 1;
    } else if (HasStyle(shown.mStyle, MessageBoxStyle::InputField)) {
        return;
    }
    TableGroup* group = tableGroup.Get();
    if (!group) return;
    group->SetTable(tab);
    if (auto* view = dynamic_cast<MessageBoxNormal*>(group->ViewAt(tab))) {
        view->SetMessage(shown.mStyle, shown.mTitleTxt, shown.mContentTxt, shown.mOKTxt, shown.mCancelTxt);
    }
}

void MessageBox::OnOKBtnClick() {
    if (_curBoxInfo) {
        // The request is moved out and cleared before its callback runs, so a new request with the
        // same text made inside the callback is not merged into the answered one. The box is still
        // active then, so the new request waits in m_Stack and CloseMsgBox below shows it.
        MsgBoxInfo answered = std::move(*_curBoxInfo);
        _curBoxInfo.reset();
        if (HasStyle(answered.mStyle, MessageBoxStyle::InputField) && answered.mInputCallback) {
            const std::string typed = InputField ? InputField->text() : std::string();
            answered.mInputCallback(MsgBoxBtnType::OK, typed);
        } else if (answered.mCallback) {
            answered.mCallback(MsgBoxBtnType::OK);
        }
    }
    CloseMsgBox();
}

void MessageBox::OnCancelBtnClick() {
    if (_curBoxInfo && _curBoxInfo->mCallback) {
        // The copy keeps the function alive while it runs, even if the call changes _curBoxInfo.
        const MsgBoxCallback callback = _curBoxInfo->mCallback;
        callback(MsgBoxBtnType::Cancel);
    }
    CloseMsgBox();
}

// While requests wait, the same box is reused and stays open. Otherwise sInstance is dropped
// before the panel closes, so a request arriving from then on goes through UIMgr::OpenPanel
// instead of this box.
void MessageBox::CloseMsgBox() {
    if (!m_Stack.empty()) {
        MsgBoxInfo next = std::move(m_Stack.back());
        m_Stack.pop_back();
        _ShowMessageBox(std::move(next));
        return;
    }
    _curBoxInfo.reset();
    if (sInstance.Get() == this) sInstance = nullptr;
    UIMgr::ClosePanel(this);
}

void MessageBox::Awake() {
    TableGroup* group = tableGroup.Get();
    if (!group) {
        Log::E("Message box template without its tab group");
        return;
    }
    group->InitChild(0, nullptr);
    // Both tabs get their buttons bound here because _ShowMessageBox may pick either one later.
    for (int tab = 0; tab < 2; ++tab) {
        auto* view = dynamic_cast<MessageBoxNormal*>(group->ViewAt(tab));
        if (!view) continue;
        UGUIHelper::AddOnClickEvent(view->OKBtn.Get(), engine::Button::ClickListener::Bind(this, &MessageBox::OnOKBtnClick));
        UGUIHelper::AddOnClickEvent(view->CancelBtn.Get(),
                                    engine::Button::ClickListener::Bind(this, &MessageBox::OnCancelBtnClick));
    }
}

void MessageBox::OnDestroy() {
    // Covers a box destroyed without CloseMsgBox; the comparison leaves a newer box's reference
    // alone.
    if (sInstance.Get() == this) sInstance = nullptr;
    UIPanel::OnDestroy();
}
