#pragma once
// Families of classes told apart only by their data.  A family is one C++
// class that does the work and a table with a row per member; every row gets
// a class record of its own (its class name, the base the registry shows,
// its type number and type name) and a factory, so the class table, the type
// table and IsKindOf see each member as the class its row names.  A family
// is its table and one line:
//
//   struct SThugRow { const char* pszClass; const char* pattern; };
//   constexpr SThugRow kThugs[] = {{"CIECKnifeA", "KnifeA"}, {"CIECKnifeB", "KnifeB"}, ...};
//   TAVU_CLASS_FAMILY(kThugs, CIECommon, CIECommon, thugTypes, (), { LoadPattern(row.pattern); })
//
// The records are constant-initialised like those of RuntimeClass.h; the
// static initialiser enters the members in the order of the table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

#include "core/RuntimeClass.h"

// The type numbers and names of a family's members: none (the default), or
// the numbers nFirst to nLast, one a row in the order of the table, each
// entered under the type name pfnName gives it.
struct SFamilyTypes {
    int nFirst = 0;
    int nLast = -1;
    const char* (*pfnName)(int type) = nullptr;
};

// The class records of a family of N members, in the order of its table.
template <std::size_t N>
struct TFamilyRecords {
    SClassRecord at[N];
};

namespace family_detail {

template <std::size_t M>
consteval void CopyClassName(char (&dst)[M], const char* src)
{
    std::size_t i = 0;
    for (; src[i] != '\0'; ++i) {
        if (i + 1 >= M)
            throw "class name longer than a class record holds";
        dst[i] = src[i];
    }
    for (; i < M; ++i)
        dst[i] = '\0';
}

template <template <std::size_t> class Member, std::size_t... I>
constexpr std::array<PfnCreateObject, sizeof...(I)> Factories(std::index_sequence<I...>)
{
    return {&Member<I>::CreateInstance...};
}

}  // namespace family_detail

// The number of rows of a family table (a built-in array or a std::array).
template <class Rows>
inline constexpr std::size_t kFamilySize = std::tuple_size_v<Rows>;
template <class Row, std::size_t N>
inline constexpr std::size_t kFamilySize<Row[N]> = N;

// The records of a table whose rows hold their class name as `pszClass`:
// each derived from baseRecord (named baseName), of objectSize bytes.
template <class Rows>
consteval TFamilyRecords<kFamilySize<Rows>> MakeFamilyRecords(const Rows& rows, const char* baseName,
                                                              SClassRecord* baseRecord, uint32_t objectSize)
{
    TFamilyRecords<kFamilySize<Rows>> out{};
    for (std::size_t i = 0; i < kFamilySize<Rows>; ++i) {
        SClassRecord& r = out.at[i];
        family_detail::CopyClassName(r.szClassName, rows[i].pszClass);
        family_detail::CopyClassName(r.szBaseClassName, baseName);
        r.pszTypeName = nullptr;
        r.nObjectSize = objectSize;
        r.pBaseClass = baseRecord;
        r.nIndex = -1;
        r.nTypeId = 0;
        r.pfnCreateObject = nullptr;
    }
    return out;
}

// The records of a family whose members are objects of class Object and
// which the registry shows as derived from RecordBase.
#define TAVU_FAMILY_RECORDS(rows, Object, RecordBase) \
    MakeFamilyRecords(rows, #RecordBase, &RecordBase::class##RecordBase, static_cast<uint32_t>(sizeof(Object)))

// The factories of members Member<0> .. Member<N-1>.
template <template <std::size_t> class Member, std::size_t N>
constexpr std::array<PfnCreateObject, N> FamilyFactories()
{
    return family_detail::Factories<Member>(std::make_index_sequence<N>{});
}

// In the body of a member class (derived from Object, adding no data): its
// factory and its record.
#define TAVU_FAMILY_MEMBER(Cls, Object, record)                                 \
public:                                                                         \
    static CObject* CreateInstance()                                            \
    {                                                                           \
        static_assert(sizeof(Cls) == sizeof(Object), "a member adds no data");  \
        return new Cls;                                                         \
    }                                                                           \
    SClassRecord* GetClass() const override { return &(record); }               \
    SClassRecord* GetBaseClass() const override { return (record).pBaseClass; } \
                                                                                \
private:

// Enters every member of a family, in the order of its table: class record,
// type number and name, factory.
struct CFamilyInit {
    template <std::size_t N>
    CFamilyInit(TFamilyRecords<N>& records, const std::array<PfnCreateObject, N>& factories, const SFamilyTypes& types)
    {
        for (std::size_t i = 0; i < N; ++i) {
            const int type = types.nFirst == 0 ? 0 : types.nFirst + static_cast<int>(i);
            const char* name = type != 0 && types.pfnName != nullptr ? types.pfnName(type) : nullptr;
            CClassInit(&records.at[i], type, name, factories[i]);
        }
    }
};

// A family from its table: rows (a constexpr array of rows holding their
// class name as `pszClass`), Object (the class every member is an object
// of), RecordBase (the base the registry shows), types (an SFamilyTypes),
// and how a member is built: Object's constructor arguments in brackets and
// the constructor's body, both of which may read `row`, the member's own
// row.  The names it declares begin with the table's name.
#define TAVU_CLASS_FAMILY(rows, Object, RecordBase, types, objectArgs, memberBody)                          \
    static_assert((types).nFirst == 0 || (types).nLast - (types).nFirst + 1 == kFamilySize<decltype(rows)>, \
                  "one row a type number of the family's range");                                           \
    constinit auto rows##Records = TAVU_FAMILY_RECORDS(rows, Object, RecordBase);                           \
    template <std::size_t I>                                                                                \
    class rows##Member final : public Object {                                                              \
        TAVU_FAMILY_MEMBER(rows##Member, Object, rows##Records.at[I])                                       \
        static constexpr const auto& row = rows[I];                                                         \
                                                                                                            \
    public:                                                                                                 \
        rows##Member() : Object objectArgs memberBody                                                       \
    };                                                                                                      \
    const CFamilyInit rows##Init(rows##Records, FamilyFactories<rows##Member, kFamilySize<decltype(rows)>>(), (types));
