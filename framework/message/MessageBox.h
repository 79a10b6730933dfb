#pragma once
// The modal message box on the always-on-top level. Requests queue while a
// box is showing and the newest waiting one is served next; a request whose
// text equals one on screen or waiting is dropped, its callback chained
// onto the one that stays so that its work is not lost.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/ui/controls/InputField.h"
#include "framework/message/MessageBoxStyle.h"
#include "framework/panel/UIPanel.h"
#include "framework/widgets/TableGroup.h"

using MsgBoxCallback = std::function<void(MsgBoxBtnType)>;
using MsgBoxInputCallback = std::function<void(MsgBoxBtnType, const std::string& typed)>;

class MessageBox : public UIPanel {
public:
    struct MsgBoxInfo {
        int mSeq = 0;
        MessageBoxStyle mStyle = MessageBoxStyle::OK;
        std::string mOKTxt;
        std::string mCancelTxt;
        std::string mContentTxt;
        std::string mTitleTxt;
        MsgBoxCallback mCallback;
        MsgBoxInputCallback mInputCallback;
    };

    static constexpr std::string_view kDefaultTitle = "提示";
    static constexpr int kOkDocId = 1;
    static constexpr int kCancelDocId = 2;

    // Template fields: "tableGroup", "InputField" (references).
    engine::Ref<TableGroup> tableGroup;
    engine::Ref<engine::InputField> InputField;

    using UIPanel::Show;
    static void Show(const std::string& content, MsgBoxCallback callback = nullptr);
    static void Show(int contentDocId, MsgBoxCallback callback = nullptr);
    static void Show(const std::string& title, const std::string& content, MsgBoxCallback callback = nullptr);
    static void Show(const std::string& title, const std::string& content, const std::string& okText,
                     MsgBoxCallback callback = nullptr);
    static void Show(MsgBoxInfo info);
    static void ShowWithCancel(const std::string& title, const std::string& content, const std::string& okText,
                               const std::string& cancelText, MsgBoxCallback callback = nullptr);
    static void ShowWithCancel(const std::string& content, MsgBoxCallback callback = nullptr);
    static void ShowWithCancel(int contentDocId, MsgBoxCallback callback = nullptr);
    // The parent is not used: the box always stands on the top level.
    static void ShowWithCancel(engine::Transform* parent, const std::string& title, const std::string& content,
                               const std::string& okText, const std::string& cancelText,
                               MsgBoxCallback callback = nullptr);
    static void ShowWithTitle(int titleDocId, int contentDocId, MessageBoxStyle style,
                              MsgBoxCallback callback = nullptr);
    static void ShowInputFiled(const std::string& title, const std::string& content,
                               MsgBoxInputCallback callback = nullptr);

    // A live box whose object is active.
    static bool IsShow();
    static MessageBox* MessageBoxInstance() { return sInstance.Get(); }

    void OnOKBtnClick();
    void OnCancelBtnClick();

    const std::vector<MsgBoxInfo>& Waiting() const { return m_Stack; }
    const MsgBoxInfo* Current() const { return _curBoxInfo ? &*_curBoxInfo : nullptr; }

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void Request(MsgBoxInfo info);
    void ShowMessageBox(MsgBoxInfo info);
    void _ShowMessageBox(MsgBoxInfo info);
    void CloseMsgBox();

    std::vector<MsgBoxInfo> m_Stack;
    std::optional<MsgBoxInfo> _curBoxInfo;

    static inline engine::Ref<MessageBox> sInstance;
    static inline int sSeq = 0;
};
