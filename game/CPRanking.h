#pragma once
// The best scores: the players' results of the game just ended are merged
// into the six best kept in "ranking.Dat"; each player who entered the table
// types a name of three characters; the table is saved and the scene
// returns to the title.
#include <cstdint>

#include "game/CProcess.h"
#include "game/SRankRecord.h"
#include "sprites/CSprAni.h"

class CPRanking : public CProcess {
    DECLARE_RTCLASS(CPRanking)

public:
    enum : int32_t { ST_SHOW, ST_ENTRY, ST_FINAL };
    static constexpr int TABLE = 6;
    static constexpr int SLOTS = 8;
    static constexpr int SLOT_PLAYER0 = 6;
    static constexpr int SLOT_PLAYER1 = 7;
    // Name codes: letters, digits, symbols and the blank.
    static constexpr uint16_t CODE_DIGIT = 26, CODE_SYMBOL = 36, CODE_LAST = 62, CODE_BLANK = 63;
    // Steps each state lasts at most.
    static constexpr int32_t SHOW_STEPS = 100, ENTRY_STEPS = 1000;

    struct SEntry {
        int32_t nScore;
        SRankRecord* pRecord;
    };

    bool Init() override;
    void Act() override;
    void Draw(int mode) override;

    // Sorts list[first..last] ascending by score: the first entry is the
    // pivot, every later one with a strictly smaller score is swapped in
    // list order behind the last one moved so far, then the pivot takes the
    // place of the last one moved.
    static void SortByScore(SEntry* list, int first, int last);

    // The digit sequence of the chapter of a stage index; an unknown index
    // keeps the sequence the digit picture had.
    static uint16_t ChapterDigit(uint16_t stage, uint16_t previous);
    // Digit d (0 the last) of the score shown: seven unsigned decimal digits.
    static uint32_t ScoreDigit(int32_t score, int d);

    // Row r of the table (0 the best).
    const SRankRecord& Row(int r) const { return *m_List[SLOTS - 1 - r].pRecord; }
    // Whether the new result of player p (0, 1) is in the table.
    bool InTable(int slot) const;

    SRankRecord m_Record[SLOTS] = {};
    SEntry m_List[SLOTS] = {};
    uint8_t m_bFileOk = 0;  // the file could be read or created
    CSprAni m_Background;
    // [0] old results, [1] new ones.
    CSprAni m_Digit[2], m_Letter[2], m_Symbol[2];
    CSprAni m_Face;
    int32_t m_nState = ST_SHOW;
    int32_t m_nCounter = 0;
    int32_t m_nFlag = 0;  // leave request (states 0 and 2), blink phase (state 1)
    int32_t m_nCursor[2] = {};
    uint8_t m_bDone[2] = {};

private:
    void LoadRanking();
    void SaveRanking();
    void NewResult(int slot, int player);
    void OnCommand(int player, int button);
    void DrawRow(int r);
    void Leave();
};
