#pragma once
// Keys the scene tests press: Esc, Enter and player 1's default moving keys
// (the numeric pad's 8, 2, 4 and 6).
#include "platform/window/ScanCodes.h"

constexpr int SCAN_UP = 72, SCAN_DOWN = 80, SCAN_LEFT = 75, SCAN_RIGHT = 77;
