#pragma once
// The in-game interface set ("Spr\IIF\Iif.spr", set ETT_INTERFACE): status panels
// with portraits, name plates and digits, the bars drawn one column at a
// time (1-pixel columns whose hot spot is the drawing point, one solid
// colour each), the struck-enemy and boss panels, the hit counter and the
// pause menu, as animations 0..24 with their sequences.
#include <cstdint>
#include <vector>

class CInterfaceSetMaker {
public:
    static std::vector<uint8_t> Make();

    static constexpr int ANIMS = 25;
    // Colours of the bar columns (RGB 565): empty, the damage highlight,
    // and the power gauge's empty column.
    static uint16_t BarEmpty();
    static uint16_t BarDamage();
    static uint16_t PowerEmpty();
    static constexpr int BAR_ROWS = 7;
    static constexpr int POWER_ROWS = 5;
};
