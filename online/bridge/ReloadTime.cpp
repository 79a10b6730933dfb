/*
 * Switches the reloadTime setting between the fixed away value and the table's constant; without a
 * GameSetting both calls do nothing.
 */
#include "online/bridge/ReloadTime.h"

#include "core/settings/GameSetting.h"
#include "core/tables/ConstDataModel.h"

void ReloadTime::Away() {
    if (GameSetting* setting = GameSetting::Instance()) setting->reloadTime = kAwaySeconds;
}

void ReloadTime::Back() {
    if (GameSetting* setting = GameSetting::Instance()) {
        setting->reloadTime = static_cast<float>(ConstDataModel::Instance().GetInt(kConstantId));
    }
}
