/*
 * Keeps the runtime class table sorted by each class's root-first ancestor chain, so a base class
 * comes before every class derived from it and siblings follow name order, and maps type numbers
 * to class records with a one-entry lookup cache. Registration inserts a record and renumbers the
 * ones it shifts. RegisterType changes the type map and clears the cache. The free functions at
 * the end forward to the global registry g_Registry.
 */
#include "core/CClassRegistry.h"

#include <cstring>

#include "core/Verify.h"

// constinit makes the registry constant-initialised, so registrations that run during other files'
// static initialisation find it ready.
constinit CClassRegistry g_Registry;

namespace {

// The registry's checks, with the statement texts and lines its boxes quote.
bool Check(bool cond, int line, const char* statement)
{
    if (!cond)
        ErrorBox("VERIFY", line, "RTTI", statement);
    return cond;
}

// Root-first chains compare name by name; a prefix sorts first.
int CompareClassChain(SClassRecord* const* a, int na, SClassRecord* const* b, int nb)
{
    // e.g. chains [A, B] and [A, B, C] match on both names and return 2 - 3 = -1, so a base sorts
    // before the classes derived from it.
    for (int i = 0; i < na && i < nb; ++i) {
        int c = std::strcmp(a[i]->szClassName, b[i]->szClassName);
        if (c != 0)
            return c;
    }
    return na - nb;
}

}  // namespace

int CClassRegistry::BuildClassChain(SClassRecord* record, SClassRecord** chain) const
{
    SClassRecord* rev[MAX_TABLE + 1];
    int n = 0;
    // Walks from the record up through pBaseClass, collecting at most MAX_TABLE + 1 records, so
    // callers pass arrays of that size; a record met twice means the base links loop, which is
    // reported and cut off.
    for (SClassRecord* r = record; r != nullptr && n <= MAX_TABLE; r = r->pBaseClass) {
        bool repeated = false;
        for (int i = 0; i < n; ++i)
            if (rev[i] == r)
                repeated = true;
        if (repeated) {
            VERIFYMSG_AT(false, "RTTI", 71, "%s 클래스는 %s 상속 오류", record->szClassName, r->szClassName);
            break;
        }
        if (n == MAX_TABLE + 1)
            break;
        rev[n++] = r;
    }
    // Reversing the walk gives root-first order.
    for (int i = 0; i < n; ++i)
        chain[i] = rev[n - 1 - i];
    return n;
}

int CClassRegistry::RegisterRuntimeClass(SClassRecord* record)
{
    if (record == nullptr)
        return -1;
    if (!Check(m_nIndex < MAX_TABLE, 100, "RTTable.nIndex < MAX_TABLE"))
        return -1;  // refused: nothing is stored, nIndex stays as it was

    SClassRecord* chain[MAX_TABLE + 1];
    int n = BuildClassChain(record, chain);
    int slot = m_nIndex;
    // Each registration rebuilds the chain of every stored class; the new record goes before the
    // first one whose chain sorts after its own, or at the end.
    for (int i = 0; i < m_nIndex; ++i) {
        SClassRecord* other[MAX_TABLE + 1];
        int m = BuildClassChain(m_table[i], other);
        if (CompareClassChain(other, m, chain, n) > 0) {
            slot = i;
            break;
        }
    }
    // Shifted records get their nIndex updated, so each record's nIndex keeps matching its slot.
    for (int i = m_nIndex; i > slot; --i) {
        m_table[i] = m_table[i - 1];
        m_table[i]->nIndex = i;
    }
    m_table[slot] = record;
    record->nIndex = slot;
    ++m_nIndex;
    return slot;
}

int CClassRegistry::RegisterType(SClassRecord* record, int type, const char* typeName, bool unique)
{
    // The cache is cleared first so a lookup cannot return a record from before this change.
    m_nCachedType = 0;
    m_pCachedRecord = nullptr;
    // This check only raises a box; registration goes on.
    Check(m_nIndex < MAX_TABLE, 125, "RTTable.nIndex < MAX_TABLE");
    if (!Check(type < MAX_TABLE, 126, "TP < MAX_TABLE"))
        return 0;
    // Type 0 and negative types are refused without a box.
    if (type < 1)
        return 0;
    STypeEntry& e = m_types[type];
    // A duplicate under unique is reported, but the new record still replaces the old one.
    if (unique && e.pRecord != nullptr)
        VERIFYMSG_AT(false, "RTTI", 131, "(%s) (%s) 2개가 타입이 같다", e.pRecord->szClassName,
                     record ? record->szClassName : "");
    e.pRecord = record;
    e.nType = type;
    e.pszTypeName = typeName;
    return type;
}

SClassRecord* CClassRegistry::GetClassByType(int type, bool force)
{
    // A repeat of the last type returns the cached record unless force is set.
    if (!force && type == m_nCachedType)
        return m_pCachedRecord;
    if (type < 1 || type >= MAX_TABLE || m_types[type].pRecord == nullptr)
        return nullptr;
    STypeEntry& e = m_types[type];
    m_nCachedType = type;
    m_pCachedRecord = e.pRecord;
    // Each uncached lookup copies the type number and name into the record itself.
    e.pRecord->nTypeId = type;
    e.pRecord->pszTypeName = e.pszTypeName;
    return e.pRecord;
}

SClassRecord* CClassRegistry::GetClassAt(int slot) const
{
    return slot >= 0 && slot < m_nIndex ? m_table[slot] : nullptr;
}

const STypeEntry* CClassRegistry::TypeEntry(int type) const
{
    // Unlike GetClassByType, this accepts type 0.
    return type >= 0 && type < MAX_TABLE ? &m_types[type] : nullptr;
}

int RegisterRuntimeClass(SClassRecord* record) { return g_Registry.RegisterRuntimeClass(record); }
int RegisterType(SClassRecord* record, int type, const char* typeName, bool unique)
{
    return g_Registry.RegisterType(record, type, typeName, unique);
}
SClassRecord* GetClassByType(int type, bool force) { return g_Registry.GetClassByType(type, force); }
SClassRecord* GetClassAt(int slot) { return g_Registry.GetClassAt(slot); }
