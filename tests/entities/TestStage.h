/*
 * Answers each CStage query from a plain public member that a test sets directly. Requests for
 * sounds, interface messages, duel ends and a logic rate are recorded, not carried out. Enemy and
 * boss checks always report all dead and no boss, and creating players, knocking down enemies and
 * killing all do nothing.
 */
#pragma once
// A stage for the entity tests: the lists of CStage, a recorded run state,
// the sounds and interface messages it was asked for, and boss gauges.
#include <functional>
#include <string>
#include <vector>

#include "entities/CGEntityManager.h"
#include "entities/CStage.h"

class CTestStage : public CStage {
public:
    int StageIndex() const override { return stage; }
    int Area() const override { return area; }
    int Difficulty() const override { return difficulty; }
    bool Invincible() const override { return invincible; }
    // Only indices 0 and 1 reach info; any other index gives null.
    SPlayerInfo* PlayerInfo(int i) override { return i == 0 || i == 1 ? &info[i] : nullptr; }
    std::string ProgramFolder() const override { return folder; }
    bool BossMode() const override { return bossMode; }
    bool OnePlayer() const override { return onePlayer; }
    void CreatePlayer(int) override {}
    bool IsEnemyAllDead() override { return true; }
    bool IsBossAllDead() override { return true; }
    CIEntity* GetBoss() override { return nullptr; }
    void KnockDownEnemies() override {}
    void KillAll() override {}
    void SetLogicRate(int fps) override { rate = fps; }
    void PlayEffect(int id) override { sounds.push_back(id); }
    void SendToInterface(SMessage* msg) override
    {
        // The message is copied into the record before the callback runs, so the record keeps it
        // as sent even if the callback changes it through the pointer.
        toInterface.push_back(*msg);
        if (onInterface)
            onInterface(msg);
    }
    // The index is masked to one bit, so any i writes a slot (2 writes slot 0, 3 writes slot 1),
    // while InterfacePlayer returns 0 for indices other than 0 and 1.
    void SetInterfacePlayer(int i, HENTITY h) override { slot[i & 1] = h; }
    HENTITY InterfacePlayer(int i) const override { return i == 0 || i == 1 ? slot[i] : 0; }
    void EndDuel() override { ++duelEnds; }
    // Outside 0 to BOSS_GAUGES - 1 there is no gauge, so the result is null.
    SBossGauge* BossGauge(int i) override { return i >= 0 && i < BOSS_GAUGES ? &gauge[i] : nullptr; }

    // rate keeps 25 until SetLogicRate records another value.
    int stage = 0, area = 0, rate = 25;
    int difficulty = 1;
    std::string folder;  // the program folder, with its separator
    bool bossMode = true;
    bool onePlayer = true;
    SPlayerInfo info[2] = {};
    std::vector<int> sounds;
    std::vector<SMessage> toInterface;
    std::function<void(SMessage*)> onInterface;  // what the interface would do
    HENTITY slot[2] = {};
    SBossGauge gauge[BOSS_GAUGES] = {};
    bool invincible = false;
    int duelEnds = 0;
};
