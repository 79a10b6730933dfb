#include "screens/settings/CreditRows.h"

std::vector<Staff> WithCreditHeaders(std::vector<Staff> rows) {
    // From the last row towards the first, so each insertion leaves the rows
    // still to be visited where they were.
    for (std::size_t i = rows.size(); i-- > 0;) {
        const bool runStarts = i == 0 || rows[i - 1].title != rows[i].title;
        if (!runStarts) continue;
        Staff header;
        header.id = kCreditHeaderId;
        header.title = rows[i].title;
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i), header);
    }
    return rows;
}
