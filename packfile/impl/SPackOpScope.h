#pragma once
// Resets the one-report-per-operation state of a CPackFileManager when the
// outermost operation starts; operations call each other.
#include "packfile/impl/CPackFileManager.h"

struct SPackOpScope {
    explicit SPackOpScope(CPackFileManager* self) : m_self(self)
    {
        if (m_self->m_nOpDepth++ == 0)
            m_self->m_bEntryReadReported = false;
    }
    ~SPackOpScope() { --m_self->m_nOpDepth; }
    SPackOpScope(const SPackOpScope&) = delete;
    SPackOpScope& operator=(const SPackOpScope&) = delete;

private:
    CPackFileManager* m_self;
};
