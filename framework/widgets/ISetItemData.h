#pragma once
#include <any>

// What a list hands each row: first its wiring, then its data.
class ISetItemData {
public:
    virtual ~ISetItemData() = default;
    virtual void InitItem() = 0;
    virtual void SetItemData(const std::any& data, int index, int curIdx) = 0;
};
