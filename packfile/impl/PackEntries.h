#pragma once
// What the pack archiver's files (CPackFileManager*.cpp) share: small
// helpers on entries and on pack and disk paths, and the texts of the
// refusals more than one of them gives.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "packfile/impl/FileTime.h"
#include "packfile/impl/PackFormat.h"
#include "packfile/impl/PackPattern.h"
#include "packfile/impl/ReportNames.h"
#include "platform/host/HostPath.h"

inline constexpr const char* TEXT_OPEN_FAILED_READ = "파일읽기 실패! 파일이 손상 된듯하다.";
inline constexpr const char* TEXT_NOT_OPEN = "팩 파일이 열려 있지 않다.";
inline constexpr const char* TEXT_DAMAGED = "팩이 손상 되어서 고칠수 없다. 다시 열어야 한다.";
inline constexpr const char* TEXT_ONE_WRITE_FILE = "쓰기 파일은 1개만 지원 합니다.";
// A walk of the tree met a folder entry it cannot enter (it points at no
// folder block).  The walks go down by block position and never climb
// back, so the text for failing to come back up is never needed.
inline constexpr const char* TEXT_CANNOT_ENTER = "하위 폴더를 이동 하지 못했다.";

inline std::string_view NameOf(const SPackObj& obj)
{
    return std::string_view(obj.szName, strnlen(obj.szName, PACK_NAME_FIELD - 1));
}

inline bool IsUsed(const SPackObj& obj) { return obj.byType == PACK_OBJ_FOLDER || obj.byType == PACK_OBJ_FILE; }

inline bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

// "Z:" (any case) is the root wherever it stands in a pack path: an entry of
// that name could never be reached by its path, and a path through it would
// lead to the root's entries instead.
inline bool IsRootName(std::string_view name) { return EqualNoCase(name, "Z:"); }
inline constexpr const char* TEXT_ROOT_NAME = "(%s) 루트로 읽히는 이름은 쓸수 없다.";

inline void SetName(SPackObj& obj, std::string_view name)
{
    std::memset(obj.szName, 0, sizeof obj.szName);
    std::memcpy(obj.szName, name.data(), std::min(name.size(), PACK_NAME_MAX));
}

inline SPackObj MakeFolderObj(std::string_view name, uint64_t position)
{
    SPackObj obj{};
    obj.byType = PACK_OBJ_FOLDER;
    SetName(obj, name);
    obj.ftCreation = obj.ftLastWrite = FileTimeNow();
    obj.n64Position = position;
    return obj;
}

// A pack path's folder part (with its last "\") and name.
inline void SplitPath(std::string_view path, std::string_view* folder, std::string_view* name)
{
    std::size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos) {
        *folder = {};
        *name = path;
    } else {
        *folder = path.substr(0, slash + 1);
        *name = path.substr(slash + 1);
    }
}

inline std::string JoinPack(std::string folder, std::string_view name)
{
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    folder += name;
    return folder;
}

inline std::string JoinDisk(const std::string& folder, std::string_view name)
{
    std::string out = plat::HostPath::ToHost(folder);
    if (!out.empty() && out.back() != '/')
        out += '/';
    out += name;
    return out;
}
