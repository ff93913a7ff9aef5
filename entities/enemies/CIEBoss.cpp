#include "entities/enemies/CIEBoss.h"

IMPLEMENT_RTCLASS_ABSTRACT(CIEBoss, CIEnemy)

CIEBoss::CIEBoss(const SBossScript* script) : m_ScriptUnit(*this), m_AIScript(&m_ScriptUnit), m_pScript(script)
{
    m_dwFlags |= EF_BOSS;
}

CIEBoss::~CIEBoss() = default;

void CIEBoss::Init(uint32_t param) { CIEnemy::Init(param); }
void CIEBoss::Exit() {}
void CIEBoss::Act() { CIEnemy::Act(); }
void CIEBoss::Draw(uint32_t mode) { CIEnemy::Draw(mode); }
void CIEBoss::OnMessage(SMessage* msg) { CIEnemy::OnMessage(msg); }
void CIEBoss::OnActionEnd(SMessage* msg) { CIEnemy::OnActionEnd(msg); }

void CIEBoss::MoveToGoal() {}
void CIEBoss::JumpStart(int, int, int) {}
bool CIEBoss::JumpStep(int, int, int) { return true; }
void CIEBoss::AttackStart(int) {}
bool CIEBoss::IsAttackEnd() { return true; }
void CIEBoss::AttackEnd() {}

void CIEBoss::BeginAttack(int attack) { AttackStart(attack); }
bool CIEBoss::IsAttackFinished() { return IsAttackEnd(); }
void CIEBoss::FinishAttack() { AttackEnd(); }

void CIEBoss::ChooseTarget(int, int) {}
CIEntity* CIEBoss::SelectTarget(int) { return nullptr; }
CIUnit* CIEBoss::Target() const { return nullptr; }
void CIEBoss::SetTarget(CIEntity*) {}
void CIEBoss::SetGoal(int, int, int, int, int) {}
void CIEBoss::FaceByGoalMode() {}
void CIEBoss::SetTrailLength(int n) { m_nTrailLength = n; }
void CIEBoss::SetDrawMode(int mode, int speed)
{
    m_nDrawMode = mode;
    m_nColorSpeed = speed;
}
void CIEBoss::SetSummon(int, int, int, const int*, int) {}
void CIEBoss::SetSpeedFactor(float factor) { m_fSpeedFactor = factor; }
bool CIEBoss::SetCounter(int, int) { return false; }
bool CIEBoss::AddCounter(int, int) { return false; }
bool CIEBoss::GetCounter(int, int*) const { return false; }
std::string CIEBoss::SourcePath() const { return {}; }
std::string CIEBoss::CompiledPath() const { return {}; }
void CIEBoss::SendAttackMessage(int) {}

void CIEBoss::LoadScript(uint32_t param) { CIEnemy::Init(param); }
void CIEBoss::ReleaseScript() {}
void CIEBoss::DetachScript() {}
void CIEBoss::DecideGuard(SMessage*) {}
void CIEBoss::SummonMinions() {}
bool CIEBoss::MoveInScreen(float, float) { return false; }
void CIEBoss::UpdateAuroraColour() {}
void CIEBoss::SetActionMemo(int) {}
void CIEBoss::SetSequenceMemo(int) {}
