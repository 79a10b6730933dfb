/*
 * Maps slots to string literals, which stay valid for the whole run. The switch has no default, so
 * a compiler can warn about a new enumerator without a name; values matching no case fall through
 * to the last return.
 */
#include "core/records/SaveDataType.h"

const char* SaveDataTypeName(SaveDataType slot) {
    switch (slot) {
        case SaveDataType::all: return "all";
        case SaveDataType::SystemInfo: return "SystemInfo";
        case SaveDataType::Weather: return "Weather";
        case SaveDataType::Resource: return "Resource";
        case SaveDataType::Visitor: return "Visitor";
        case SaveDataType::Tutorial: return "Tutorial";
        case SaveDataType::Collect: return "Collect";
        case SaveDataType::UnlockWooden: return "UnlockWooden";
        case SaveDataType::Attachment: return "Attachment";
        case SaveDataType::VisitorMail: return "VisitorMail";
    }
    return "unknown slot";
}
