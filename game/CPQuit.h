#pragma once
// Ends the program: posts the destroy message to the main window.
#include "game/CProcess.h"

class CPQuit : public CProcess {
    DECLARE_RTCLASS(CPQuit)

public:
    void Act() override;
    void Draw(int) override {}
};
