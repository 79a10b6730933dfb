#pragma once
// The merchant's lines.
#include <string>
#include <vector>

#include "core/tables/GameStateHooks.h"
#include "core/tables/TableModel.h"
#include "core/tables/rows/VendorTalk.h"

class VendorTalkModel : public TableModel<VendorTalkModel, VendorTalkTable> {
public:
    const VendorTalk* GetVendorTalkById(int id) const { return FindById(id); }

    // One line, drawn uniformly among the rows of that type whose merchant
    // level and calendar conditions match (-1 matches anything), as text of
    // the current language. The empty text, after an error line, when none does.
    std::string GetRandContent(int type, int level) const;
    std::vector<const VendorTalk*> Candidates(int type, int level, const CalendarState& calendar) const;

private:
    friend class TableModel<VendorTalkModel, VendorTalkTable>;
    VendorTalkModel() = default;
};
