#pragma once
// The title with its menu of four items: the two figures react to the
// chosen item, a flash marks it, and the scene leaves for it.
#include <cstdint>

#include "game/CProcess.h"
#include "sprites/CSprAni.h"

class CPMainPage : public CProcess {
    DECLARE_RTCLASS(CPMainPage)

public:
    enum : int32_t { ST_INTRO, ST_CHOOSING, ST_REACTION, ST_FLASH_START, ST_FLASH, ST_LEAVE };
    static constexpr int ITEMS = 4;

    bool Init() override;
    void Act() override;
    void Draw(int mode) override;

    int32_t m_nState = ST_INTRO;
    CSprAni m_Background;
    CSprAni m_Title;
    CSprAni m_Item[ITEMS];
    CSprAni m_Figure[2];
    float m_fFigureX[2] = {127, 488};
    float m_fFigureY[2] = {318, 326};
    CSprAni m_Flash;
    float m_fFlashX = 0, m_fFlashY = 0;
    int16_t m_nItem = 0;

private:
    void Choose();
    void Leave();
    // The scene the start items lead to: the hero choice.
    static const char* StartScene();
    // TAVU_STAGE=N names a stage index: the start items go there at once.
    bool EnterStageAtOnce();
    int ReactingFigure() const { return m_nItem & 1; }
};
