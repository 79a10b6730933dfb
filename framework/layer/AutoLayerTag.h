#pragma once
// The order list a panel stands in.
enum class AutoLayerTag : int {
    Bottom = 0,
    Lv1 = 1,
    TopMenu = 2,
    Lv2 = 3,
    Lv3 = 4,
    Guide = 5,
    Top = 6,
    Hide = 7,
};
