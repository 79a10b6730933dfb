#pragma once
// The text table: texts by id in the current language (the local settings'
// language, read at every call, so a change shows at once).
#include <string>
#include <vector>

#include "core/tables/TableModel.h"
#include "core/tables/TextFormat.h"
#include "core/tables/rows/Doc.h"

class DocModel : public TableModel<DocModel, DocTable> {
public:
    // "Error Doc Id : <id>", logged as an error, for an id without a row.
    std::string GetDocFastById(int id) const;
    // ZH_HK gives the traditional column, ZH_CN the simplified one, any other
    // language the English one.
    std::string GetDocFastById(int id, int language) const;
    const Doc* GetDocById(int id) const { return FindById(id); }

    // The text with "{0}", "{1}", "{2}" replaced by the values' text forms.
    template <class... Values>
        requires(sizeof...(Values) >= 1 && sizeof...(Values) <= 3)
    std::string GetFormat(int id, const Values&... values) const {
        const std::string items[] = {FormatValue(values)...};
        return Format(id, items);
    }

    std::vector<std::string> GetDocByIds(const std::vector<int>& ids) const;

private:
    friend class TableModel<DocModel, DocTable>;
    DocModel() = default;

    std::string Format(int id, std::span<const std::string> values) const;
};
