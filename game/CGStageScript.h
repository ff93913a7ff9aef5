#pragma once
// The script every stage runs on top of the event base: the opening and
// closing dialogue page by page (each page 76 steps unless skipped), the
// music of each part, the three waves of the stage map and the clear
// message to the mission.  The stage classes ("CGEvent1Stage" ...) are
// the rows of the script table (StageScriptTable.cpp), each only choosing
// its row.
#include "game/CGEvent.h"
#include "game/SStageScript.h"

class CGStageScript : public CGEvent {
    DECLARE_RTCLASS(CGStageScript)

public:
    static constexpr int16_t PAGE_STEPS = 76;
    static constexpr int16_t CLEAR_STEPS = 27;

    CGStageScript() = default;
    explicit CGStageScript(int stage);

    bool Init() override;
    void Draw(int mode) override;
    void Act() override;
    void OnMessage(SMessage* msg) override;

    const SStageScript* Script() const { return m_pScript; }

private:
    void DialogueStep();
    void WaveStep();
    // Counts a step on which the clear condition holds; the 27th sends the
    // clear message.
    void CountToClear();
    void SendClear();
    void ShowPage(uint16_t seq);
    // One line on the diagnostic output for whoever follows a run (the
    // end-to-end tests check the course of a stage by them).
    void Report(const char* what, int number = -1) const;

    const SStageScript* m_pScript = nullptr;
    int m_nReportedPage = -1;  // dialogue * MAX_PAGES + page last reported
};
