#pragma once
// The cells of the mail list and the detail's attachment slots.
//
// VisitorMailItem and SystemMailItem: the title, the moving part of the cell
// ("itemRoot", which carries a canvas group for the snap look), the icon and
// the seal; the seal and the icon show while the mail is unread. A cell's
// tap reports its itemRoot. When a cell is enabled its itemRoot shows; when
// it is disabled the itemRoot goes back to its place.
// Template fields: those of ItemDataView, "title", "itemRoot", "ItemIcon", "ItemSeal".
#include <any>
#include <string>

#include "core/records/SystemMail.h"
#include "core/records/VisitorMail.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/rect/RectTransform.h"
#include "framework/panel/UIElement.h"
#include "framework/widgets/ItemDataView.h"

class MailItemBase : public ItemDataView {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::RectTransform> itemRoot;
    engine::Ref<engine::Image> ItemIcon;
    engine::Ref<engine::Image> ItemSeal;

    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void ShowUnread(bool unread);
};

// Data: a VisitorMailDetail.
class VisitorMailItem : public MailItemBase {
public:
    VisitorMailDetail _VisitorMailDetail;
    void SetItemData(const std::any& data, int index, int curIdx) override;
};

// Data: a SystemMailDetail.
class SystemMailItem : public MailItemBase {
public:
    SystemMailDetail _SystemMailDetail;
    void SetItemData(const std::any& data, int index, int curIdx) override;
};

// One attachment slot of the mail detail.
// Template fields: "attItemRoot", "mailAttIcon", "mailAttNum", "mailAttName", "mailGetMask".
class MailAttItem : public UIElement {
public:
    engine::Ref<engine::GameObject> attItemRoot;
    engine::Ref<engine::Image> mailAttIcon;
    engine::Ref<engine::Text> mailAttNum;
    engine::Ref<engine::Text> mailAttName;
    engine::Ref<engine::GameObject> mailGetMask;

    // Shows the slot with an icon, a name, a count and the claimed mask.
    void Fill(int iconId, const std::string& name, int count, bool claimed);
    void SetShown(bool shown);

    std::string ComponentName() const override { return "MailAttItem"; }
    void Deserialize(const engine::ComponentFields& fields) override;

protected:
    // Clearing drops the references.
    void OnBeforeDestroy() override;
};
