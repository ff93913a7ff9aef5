#include "game/CPGameClear.h"

#include "game/CMovieSession.h"
#include "game/SceneSprites.h"

IMPLEMENT_RTCLASS(CPGameClear, CProcess)

void CPGameClear::Act()
{
    // The movies play once, even if the change below were refused.
    if (m_bPlayed)
        return;
    m_bPlayed = true;
    CMovieSession::Play("ending.mpg");
    CMovieSession::Play("credit.mpg");
    // Straight on, without capture or fade.  A program without the ranking
    // scene goes back to the title.
    SClassRecord* next = scene::SceneRecord("CPRanking");
    if (next == nullptr)
        next = scene::SceneRecord("CPMainPage");
    ChangeProcess(next);
}
