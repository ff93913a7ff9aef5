/*
 * Keeps every module in one static list sorted by order, then by name, and each constructor
 * inserts itself into it.
 */
#include "tools/lib/dataset-texts/DataSetModule.h"

#include <cstring>

namespace {
// Constinit makes the list empty before any module constructor runs.
constinit const DataSetModule* g_first = nullptr;

bool Before(const DataSetModule* a, int order, const char* name)
{
    return a->order < order || (a->order == order && std::strcmp(a->name, name) < 0);
}
}  // namespace

DataSetModule::DataSetModule(const char* n, int o, Build b) : name(n), order(o), build(b)
{
    const DataSetModule** at = &g_first;
    while (*at != nullptr && Before(*at, o, n))
        at = const_cast<const DataSetModule**>(&(*at)->m_next);
    m_next = *at;
    *at = this;
}

const DataSetModule* DataSetModule::First() { return g_first; }
