#pragma once
// The looks of a message box, as flags: OKCancel adds the Cancel button,
// TitleAndContent uses the view with a title area.
enum class MessageBoxStyle : int {
    OK = 0,
    OKCancel = 2,
    TitleAndContent = 4,
    Reward = 8,
    InputField = 16,
};

constexpr MessageBoxStyle operator|(MessageBoxStyle a, MessageBoxStyle b) {
    return static_cast<MessageBoxStyle>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr bool HasStyle(MessageBoxStyle style, MessageBoxStyle flag) {
    return (static_cast<int>(style) & static_cast<int>(flag)) != 0;
}

enum class MsgBoxBtnType : int {
    OK = 0,
    Cancel = 1,
};
