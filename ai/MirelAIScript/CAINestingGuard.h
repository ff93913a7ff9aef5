#pragma once
// Bounds the nesting of blocks and conditions in everything that walks a
// script tree recursively (parsing, saving, loading), so that no input can
// exhaust the stack.  Each block and each condition is one level; a
// pattern's own block is level 1.
class CAINestingGuard {
public:
    static constexpr int kMaxNesting = 256;

    CAINestingGuard() { ++s_nDepth; }
    ~CAINestingGuard() { --s_nDepth; }
    CAINestingGuard(const CAINestingGuard&) = delete;
    CAINestingGuard& operator=(const CAINestingGuard&) = delete;

    // False when this level lies beyond the limit.
    bool Ok() const { return s_nDepth <= kMaxNesting; }

private:
    static thread_local int s_nDepth;
};
