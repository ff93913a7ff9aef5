// The canvas globals the main loop publishes while a scene draws.
#include "display/SSurfaceDesc.h"

uint16_t* g_pCanvas = nullptr;
int32_t g_nCanvasPitch = 0;
