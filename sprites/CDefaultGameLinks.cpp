/*
 * GameLinks returns the links given to SetGameLinks, or one shared default object while that
 * pointer is null.
 */
#include "sprites/CDefaultGameLinks.h"

namespace {
IGameLinks* g_pLinks = nullptr;
}  // namespace

std::string CDefaultGameLinks::MakeMapName(int area)
{
    // An area outside 0..3, or one with an empty name, falls back to entry 0.
    if (area >= 0 && area < 4 && !m_szMapNames[area].empty())
        return m_szMapNames[area];
    return m_szMapNames[0];
}

CDefaultGameLinks& DefaultGameLinks()
{
    static CDefaultGameLinks s_links;
    return s_links;
}

IGameLinks* GameLinks() { return g_pLinks != nullptr ? g_pLinks : &DefaultGameLinks(); }

void SetGameLinks(IGameLinks* links) { g_pLinks = links; }
