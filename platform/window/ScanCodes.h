#pragma once
// Keyboard scan codes (set 1) of the keys the scenes test by name.
constexpr int SCAN_ESCAPE = 0x01;
constexpr int SCAN_ENTER = 0x1C;
constexpr int SCAN_SPACE = 0x39;
