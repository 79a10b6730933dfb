#pragma once
#include <any>

// A view of a tab group: one per tab, shown while its tab is active.
class ITableView {
public:
    virtual ~ITableView() = default;
    virtual void InitTable() = 0;
    virtual void UpdateData(const std::any& data) = 0;
    virtual void UpdateData(const std::any& data, const std::any& extra) = 0;
    virtual void SetTable(bool active) = 0;
};
