/*
 * Each ToolCommand object links itself into one list, kept sorted by name and headed by g_first;
 * Find walks it comparing names exactly, and First and Next give the help text its order.
 */
#include "ToolCommand.h"

#include <cstring>

namespace {
// constinit makes this null before any command's constructor runs, whatever order the files
// initialise in.
constinit const ToolCommand* g_first = nullptr;
}

ToolCommand::ToolCommand(const char* n, const char* s, Run r) : name(n), summary(s), run(r)
{
    // Keep the list in name order for the help text.
    const ToolCommand** at = &g_first;
    while (*at != nullptr && std::strcmp((*at)->name, n) < 0)
        at = const_cast<const ToolCommand**>(&(*at)->m_next);
    m_next = *at;
    *at = this;
}

const ToolCommand* ToolCommand::Find(const char* n)
{
    for (const ToolCommand* c = g_first; c != nullptr; c = c->m_next)
        if (std::strcmp(c->name, n) == 0)
            return c;
    return nullptr;
}

const ToolCommand* ToolCommand::First() { return g_first; }
