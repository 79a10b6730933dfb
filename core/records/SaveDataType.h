#pragma once
// The server's save slots, one JSON text each. The numbers are the slot
// indexes of the sign-in answer and of every save request.
enum class SaveDataType : int {
    all = -1,  // only used to ask for every slot at once
    SystemInfo = 0,
    Weather = 1,
    Resource = 2,  // reserved: wood is the server's own count
    Visitor = 3,
    Tutorial = 4,
    Collect = 5,
    UnlockWooden = 6,  // reserved
    Attachment = 7,
    VisitorMail = 8,
};

inline constexpr int kSaveSlotCount = 9;

// "SystemInfo", "Weather", ... for log lines; "all" for -1, "slot <n>" otherwise.
const char* SaveDataTypeName(SaveDataType slot);
