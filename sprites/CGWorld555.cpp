/*
 * Runs the base world setup, then converts the loaded tiles once.
 */
#include "sprites/CGWorld555.h"

#include "core/RuntimeClass.h"

IMPLEMENT_RTCLASS(CGWorld555, CGObj)

bool CGWorld555::Init()
{
    CGWorld::Init();
    ConvertTiles(true);
    return true;
}
