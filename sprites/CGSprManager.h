#pragma once
// The sprite manager: 275 set slots filled from .spr files of the main pack,
// the on-demand image cache, the look-ups of the animation player, and the
// run-length blitters (RGB 565 here, RGB 555 in CGSprManager555).
#include <cstdint>
#include <string>

#include "core/BlockMemory.h"
#include "core/CGObj.h"
#include "platform/geometry/Rect.h"
#include "sprites/CSprAni.h"
#include "sprites/SprTypes.h"

// Inclusive rectangles of the drawing code.
extern plat::Rect g_rcClip;    // (0, 0, 639, 479)
extern plat::Rect g_rcCamera;  // the part of the world on screen

class CGSprManager : public CGObj {
    DECLARE_RTCLASS(CGSprManager)

public:
    CGSprManager();
    ~CGSprManager() override;

    // Loads every resident set of SPR_FILE_LIST; a set whose file is damaged
    // gives its box (ReportDamage) and stays empty.
    bool Init() override;
    void Act() override {}
    virtual bool Exit() { return true; }

    // Blitters; the image is the cached header with its data, the rectangle
    // its inclusive destination.  Mirroring follows the record being drawn.
    virtual void BlendBlit(const SSprImage* img, plat::Rect rc, int level);
    virtual void BlendBlitClip(const SSprImage* img, plat::Rect rc, int level);
    virtual void TintBlitClip(const SSprImage* img, plat::Rect rc, int level, int param);
    virtual void TintBlit(const SSprImage* img, plat::Rect rc, int level, int param);
    virtual void GlowBlitClip(const SSprImage* img, plat::Rect rc);
    virtual void GlowBlit(const SSprImage* img, plat::Rect rc);
    virtual void PutPixelBlend(int x, int y, uint16_t color, int level);
    void CopyBlit(const SSprImage* img, plat::Rect rc);
    void CopyBlitClip(const SSprImage* img, plat::Rect rc);
    void DistortBlit(const SSprImage* img, plat::Rect rc);

    void ResetSprList();
    // Reads one .spr file into the slot (always true; a missing or damaged
    // file leaves the set empty, see LastLoadError).
    bool LoadSpr(SSprSet* slot, const char* path);
    SSprImage* GetImage(SSprSet* set, int index);
    // The columns the player's frame covers, unmirrored, as offsets from the
    // drawing point (DrawSprite's x): its leftmost and one past its
    // rightmost pixel.  False for a frame with no picture.
    bool FrameSpan(const CSprAni* ani, int* left, int* right);

    bool DrawSprite(CSprAni* ani, float x, float y, int mode, int level, int param, int reserved, bool screen);
    void SetTintColor(uint32_t bgr);
    uint16_t TintColor() const { return m_wTint; }
    void ConvertFrameBuffer(bool to565);

    // Look-ups by record.
    SSprFrame* GetFrame(const CSprAni* ani);
    uint16_t GetFrameCount(const CSprAni* ani);
    uint16_t GetSeqDelay(const CSprAni* ani);
    float GetSeqStep(const CSprAni* ani);
    uint16_t GetSeqCount(const CSprAni* ani);
    uint32_t GetAnimCount(const CSprAni* ani);
    uint32_t GetNextFrameMotion(const CSprAni* ani);
    uint32_t GetStartFrameMotionOf(const CSprAni* ani);

    // Slots and ids.
    SSprSet* SetOf(uint32_t id);  // null when the id maps to no set
    SSprSet* Slot(uint32_t slot) { return slot < MAX_SPR_SET ? &m_Sets[slot] : nullptr; }
    uint32_t SlotOf(uint32_t id) const { return id < MAX_SPR_SET ? m_IdToSlot[id] : 0; }
    void MapSet(uint32_t id, uint32_t slot);
    uint32_t NextSlot() const { return m_nNextSlot; }
    // Loads a scene's set into the slot after the resident sets and maps
    // SCENE_SPR_SET to it.
    bool LoadSceneSet(const char* path);
    // At a scene change: ids 75..274 are unmapped, their files closed and
    // their slots emptied.
    void ReleaseSceneSets();
    // Closes the slot's file and empties it.
    void ReleaseSlot(SSprSet* slot);

    // Why the last LoadSpr left its set empty ("" when it loaded);
    // LOAD_ERROR_NO_FILE when the pack had no such file (the pack has
    // reported that itself).
    static constexpr const char* LOAD_ERROR_NO_FILE = "cannot open the file";
    const std::string& LastLoadError() const { return m_LastError; }
    // Damage found only when an image of the set mapped to id was first read
    // into the cache (a short read, rows that do not hold): the first reason
    // since the set was loaded, handed out once; "" otherwise.
    std::string TakeFillError(uint32_t id);
    // The same for any slot, resident sets included: the reason and the
    // slot's file, each handed out once; false when no slot has one to give.
    bool TakeAnyFillError(std::string* path, std::string* why);
    // The one box of a damaged sprite file: "파일읽기 실패! 파일이 손상 된듯하다.
    // (why)" captioned with the file's path.  Once per file in the run: a
    // scene's or a stage event's set is loaded again at every start, and
    // says nothing new.
    static void ReportDamage(const std::string& path, const std::string& why);
    // Forgets which files have shown their box (tests).
    static void ForgetReports();
    void SetTableMemory(BlockMemory* memory) { m_pTableMemory = memory; }

protected:
    bool Mirrored() const { return m_pDrawing != nullptr && m_pDrawing->m_bFlip != 0; }
    static void ClearSet(SSprSet* set);

    uint32_t m_nNextSlot = 1;
    CSprAni* m_pDrawing = nullptr;
    BlockMemory* m_pTableMemory = nullptr;
    // Screen wave and shake: kept, never applied to the picture.
    uint8_t m_bWaveDir = 0;
    int32_t m_nWaveLevel = 0;
    float m_fWavePhase = 0;
    uint8_t m_bShake = 0;
    uint8_t m_bShakeDir = 0;
    int32_t m_nShakeCount = 0;
    SSprSet m_Sets[MAX_SPR_SET];
    uint32_t m_IdToSlot[MAX_SPR_SET] = {};
    uint16_t m_wTint = 0;
    std::string m_LastError;
    // Per slot: the file loaded, the first cache-fill damage and whether it
    // was handed out.
    std::string m_SlotPath[MAX_SPR_SET];
    std::string m_FillError[MAX_SPR_SET];
    bool m_FillTaken[MAX_SPR_SET] = {};
};

extern CGSprManager* g_pSprManager;
