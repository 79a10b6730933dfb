#pragma once
// The level a panel is opened at; it decides the layer root it stands under.
enum class UILevel : int {
    AlwayBottom = -3,
    Bg = -2,
    AnimationUnderPage = -1,
    Level1 = 0,
    TopMenu = 1,
    Level2 = 2,
    Level3 = 3,
    Guide = 4,
    Toast = 5,
    Forward = 6,
    AlwayTop = 7,
};
