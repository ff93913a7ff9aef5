#pragma once
// Records of a loaded sprite set.  The file records (little-endian, see
// CGSprManager::LoadSpr) keep their field order; their pointer words are
// native pointers here, filled at load time.
#include <cstdint>

constexpr uint32_t MAX_SPR_SET = 275;
constexpr uint32_t SCENE_SPR_SET = 75;
constexpr int SPR_ACTION_COUNT = 28;

// Draw modes of CGSprManager::DrawSprite.
constexpr int SPR_DRAW_NORMAL = 0;
constexpr int SPR_DRAW_TINT = 1;
constexpr int SPR_DRAW_DISTORT = 2;
constexpr int SPR_DRAW_GLOW = 3;

// The 16-byte header of one image, followed in memory by its data: an
// unused 32-bit word, then `height` run-length rows.
struct SSprImage {
    uint16_t height;
    uint16_t width;
    int16_t xoff;  // hot spot: the point that lands on the frame's drawing point
    int16_t yoff;
    uint32_t dataSize;  // bytes after the header
    uint32_t format;    // in the cache: SPR_FORMAT_565 or SPR_FORMAT_555 (ignored in the file)

    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(this + 1); }
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
};
static_assert(sizeof(SSprImage) == 16);

constexpr uint32_t SPR_FORMAT_565 = 0x35363521u;  // tags of a cached image's pixels
constexpr uint32_t SPR_FORMAT_555 = 0x35353521u;

struct SSprImageRef {
    uint32_t offset;  // file offset of the image's header
    uint32_t size;    // header and data
    uint32_t handle;  // image-cache handle, 0 = not loaded
    uint32_t bad;     // nonzero: the image failed its check and is never drawn
};

struct SSprBox {
    int16_t left;
    int16_t right;
    int16_t lower;  // the larger y
    int16_t upper;  // the smaller y
};
static_assert(sizeof(SSprBox) == 8);

struct SSprPoint {
    int16_t x;
    int16_t y;
};
static_assert(sizeof(SSprPoint) == 4);

struct SSprPiece {
    int16_t image;  // index into the set's images
    uint8_t level;  // blend level 0..32
    uint8_t rest[5];
};
static_assert(sizeof(SSprPiece) == 8);

struct SSprFrame {
    int16_t x;  // drawing point offset: subtracted from x (added when mirrored), added to y
    int16_t y;
    int16_t nBody;
    int16_t nAttack;
    int16_t nPoints;
    int16_t nPieces;
    uint32_t motion;  // dx (low 16 bits), dy (high 16 bits), both signed
    SSprBox* pBody;
    SSprBox* pAttack;
    SSprPoint* pPoints;
    SSprPiece* pPieces;
    uint32_t kept;
};

struct SSprSeq {
    int16_t nFrames;
    int16_t nDelay;
    SSprFrame* pFrames;
    uint32_t kept;
    float fStep;
};

struct SSprAnim {
    int16_t nSeqs;
    uint16_t pad;
    SSprSeq* pSeqs;
    uint32_t kept;
};

struct SSprSet {
    SSprAnim* pAnims = nullptr;
    uint32_t nImages = 0;
    uint32_t nHeader2 = 0;
    SSprImageRef* pImages = nullptr;
    int16_t actionMap[SPR_ACTION_COUNT] = {};
    uint32_t nAnims = 0;
    int32_t nFileId = -1;
};

// File record sizes.
constexpr uint32_t SPR_FILE_IMAGE_HEADER = 16;
constexpr uint32_t SPR_FILE_BLOCK_HEADER = 12;
constexpr uint32_t SPR_FILE_ANIM = 44;
constexpr uint32_t SPR_FILE_SEQ = 16;
constexpr uint32_t SPR_FILE_FRAME = 36;
constexpr uint32_t SPR_FILE_BOX = 8;
constexpr uint32_t SPR_FILE_POINT = 4;
constexpr uint32_t SPR_FILE_PIECE = 8;
