#pragma once
// The bytes of a .pk2 pack: a 256-byte header, then folders as chains of
// 2560-byte directory blocks (20 entries of 128 bytes) and file data stored
// contiguously.  All numbers are little-endian.
#include <cstddef>
#include <cstdint>

#include "packfile/IFileManager.h"

constexpr uint32_t PACK_VERSION = 0x01000001u;
constexpr char PACK_SIGNATURE[] = "NalVex File Manager!\n";
constexpr std::size_t PACK_SIGNATURE_FIELD = 30;
constexpr uint64_t PACK_HEADER_SIZE = 256;
constexpr uint64_t PACK_ROOT = 256;  // the root folder's first block
constexpr uint64_t PACK_OBJ_SIZE = 128;
constexpr int PACK_BLOCK_ENTRIES = 20;
constexpr uint64_t PACK_BLOCK_SIZE = PACK_OBJ_SIZE * PACK_BLOCK_ENTRIES;  // 2560
constexpr std::size_t PACK_NAME_FIELD = 89;
constexpr std::size_t PACK_NAME_MAX = 87;  // characters of a name we write

#pragma pack(push, 1)
struct SPackHeader {
    char szSignature[PACK_SIGNATURE_FIELD];
    uint32_t dwVersion;
    uint8_t reserved[222];
};

struct SPackObj {
    uint8_t byType;                // PACK_OBJ_EMPTY, PACK_OBJ_FOLDER, PACK_OBJ_FILE
    char szName[PACK_NAME_FIELD];  // NUL-terminated
    FILETIME ftCreation;
    FILETIME ftLastWrite;
    uint64_t n64Position;  // file: first data byte; folder: first block
    uint32_t nSize;        // file size (0 for folders)
    uint64_t n64Next;      // 20th entry of a block: the folder's next block, 0 = none
    uint8_t reserved[2];
};
#pragma pack(pop)

static_assert(sizeof(SPackHeader) == 256);
static_assert(offsetof(SPackHeader, dwVersion) == 30);
static_assert(sizeof(SPackObj) == PACK_OBJ_SIZE);
static_assert(offsetof(SPackObj, szName) == 1);
static_assert(offsetof(SPackObj, ftCreation) == 90);
static_assert(offsetof(SPackObj, ftLastWrite) == 98);
static_assert(offsetof(SPackObj, n64Position) == 106);
static_assert(offsetof(SPackObj, nSize) == 114);
static_assert(offsetof(SPackObj, n64Next) == 118);
static_assert(offsetof(SPackObj, reserved) == 126);
