#pragma once
// The per-unit script executor.  Runs a shared compiled code one logic step
// at a time: the current command gets one Update, and each command that
// reports itself finished hands over to the next within the same step.
// Nested blocks are walked with saved positions, patterns are called like
// subroutines with call frames, and pattern 0 restarts whenever the
// outermost pattern runs out.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class CAICode;
class CAICommand;
class CAICommandBlock;
class CAIConditionRef;
class CAIPattern;
class CAIScriptHandle;

class CAICoreTrace {
public:
    // Command hand-overs per Update: a path of only instant commands ends
    // the step here instead of freezing the game; the current command has
    // had its Begin and gets its Update on the next step.
    static constexpr int kMaxHandOvers = 4096;
    // Call frames: a call beyond this depth is skipped.
    static constexpr size_t kMaxCallDepth = 1024;

    using BeginObserver = std::function<void(const CAICommand&)>;

    // Starts pattern 0 (when the code has a runnable pattern 0).  The
    // observer, when given, is called before each command's Begin (for
    // debugging tools).
    CAICoreTrace(const CAICode* core, CAIScriptHandle* owner, BeginObserver observer = {});
    // Never calls into commands: the code may already be released.
    ~CAICoreTrace();
    CAICoreTrace(const CAICoreTrace&) = delete;
    CAICoreTrace& operator=(const CAICoreTrace&) = delete;

    // Whether a code can be run: pattern 0 present and not empty.  With
    // showBoxes, the assertion boxes name what is missing.
    static bool CanRun(const CAICode* core, bool showBoxes);

    // Restarts at a pattern: the current command's End, then the pattern's
    // first command's Begin.
    void Start(uint16_t number);
    // One logic step.
    void Update();

    // Used by the library's commands.
    void SetPattern(uint16_t number);
    void EnterBlock(const CAICommandBlock* block);
    void LeaveBlock();
    void CallPattern(uint16_t number);
    void ReturnFromCall();
    void Goto(uint16_t number);
    void AddInterrupt(const CAIConditionRef* condition, const CAICommandBlock* block);
    void CheckInterrupts();

    // Inspection.
    const CAICommand* GetCommand() const { return m_pCommand; }
    const CAIPattern* GetPattern() const { return m_pPattern; }
    size_t CallDepth() const { return m_ppbstack.size(); }
    size_t SavedPositions() const;
    size_t InterruptCount() const { return m_Interrupts.size(); }

private:
    struct SPosition {
        const CAICommandBlock* list;
        int position;
    };
    struct SFrame {
        std::vector<SPosition> psbstack;
    };
    struct SInterrupt {
        const CAIConditionRef* condition;
        const CAICommandBlock* block;
    };

    void NextCommand();
    const CAIPattern* FindRunnable(uint16_t number) const;
    // An assertion of the running code: its box is shown the first time
    // each check fails for this executor, not on every step a damaged code
    // meets it again.  Answers the condition, as the box check does.
    bool Check(bool cond, const char* expression, int line);
    void Continue(const CAICommandBlock* list, int position)
    {
        m_pList = list;
        m_nPosition = position;
    }

    const CAICode* pCore;
    CAIScriptHandle* m_pOwner;
    const CAIPattern* m_pPattern = nullptr;
    const CAICommandBlock* m_pList = nullptr;
    int m_nPosition = -1;  // -1: before the first command
    const CAICommand* m_pCommand = nullptr;
    std::vector<SFrame> m_ppbstack;
    std::vector<SInterrupt> m_Interrupts;
    int m_nChecking = 0;
    BeginObserver m_Observer;
    std::set<int> m_Reported;  // lines of the checks that have shown their box
};
