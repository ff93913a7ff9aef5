/*
 * Fills sprite-set slots from .spr files of the main pack, caches their images on demand, answers
 * the animation player's look-ups and draws frames. ResetSprList must run before Init, since it
 * sets each SPR_FILE_LIST row's folder and load flag, which Init reads when loading resident sets
 * into g_SprMemory before switching table memory to g_SceneMemory. LoadSpr records only where each
 * image lies in the still-open file and has SprTableReader build the frame tables; GetImage reads
 * an image into g_CacheMemory on first use and checks it. DrawSprite places each frame piece and
 * calls a blitter, with m_pDrawing telling blitters whether to mirror.
 */
#include "sprites/CGSprManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "core/CDataFileLog.h"
#include "core/CMemory.h"
#include "core/FloatToInt.h"
#include "core/GamePackFiles.h"
#include "core/LittleEndian.h"
#include "core/RuntimeClass.h"
#include "display/SurfaceOps.h"
#include "platform/host/TextCodec.h"
#include "sprites/ActionName.h"
#include "sprites/IGameLinks.h"
#include "sprites/RleRows.h"
#include "sprites/SprBlit.h"
#include "sprites/SprFileList.h"

IMPLEMENT_RTCLASS(CGSprManager, CGObj)

using le::F32;
using le::S16;
using le::U32;

// Set by the constructor; the destructor clears it only while it still points at that object, so a
// newer manager stays registered.
CGSprManager* g_pSprManager = nullptr;
// Both rectangles are inclusive and cover a 640x480 screen; ResetSprList puts these values back.
plat::Rect g_rcClip = {0, 0, 639, 479};
plat::Rect g_rcCamera = {0, 0, 639, 479};

namespace {

// The tables after the image area, parsed from one buffer with every count
// and length checked against the bytes that remain.  Tables come from the
// set-table arena; on failure every table taken so far is given back.
class SprTableReader {
public:
    SprTableReader(const uint8_t* p, std::size_t n, BlockMemory* memory) : m_p(p), m_n(n), m_memory(memory) {}
    // Unless Read committed the set (m_keep), every table taken is given back newest first, so a
    // half-built set keeps none of its tables.
    ~SprTableReader()
    {
        if (!m_keep)
            for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it)
                m_memory->CONFER(*it);
    }

    bool Read(SSprSet* set, std::string* error);

private:
    // m_at <= m_n is tested first so the subtraction cannot wrap; Take checks nothing, so every
    // Take must follow a Need or FitsList that covers it.
    bool Need(std::size_t bytes) const { return m_at <= m_n && m_n - m_at >= bytes; }
    const uint8_t* Take(std::size_t bytes)
    {
        const uint8_t* p = m_p + m_at;
        m_at += bytes;
        return p;
    }
    // count records of recBytes each, every one after a skipped word.
    bool FitsList(int64_t count, std::size_t recBytes) const
    {
        // The count is an int16 widened to 64 bits, so the product cannot overflow, and a negative
        // count fails. Example: 3 records of 16 bytes need 3 * (4 + 16) = 60 bytes left.
        return count >= 0 && m_at <= m_n && static_cast<uint64_t>(count) * (4 + recBytes) <= m_n - m_at;
    }
    template <class T>
    T* Alloc(std::size_t count)
    {
        // An empty list gives null without marking failure, which is why callers treat null as out
        // of memory only when the count is above 0.
        if (count == 0)
            return nullptr;
        void* p = m_memory != nullptr ? m_memory->ReceiveSafe(count * sizeof(T)) : nullptr;
        if (p == nullptr) {
            // Sticky: Read refuses to commit if any allocation failed, even one whose null a
            // caller did not stop on.
            m_failed = true;
            return nullptr;
        }
        // Recorded so the destructor can give it back if the read fails.
        m_taken.push_back(p);
        // Zeroed so every list pointer and count not yet read is null or 0 if parsing stops
        // partway.
        std::memset(p, 0, count * sizeof(T));
        return static_cast<T*>(p);
    }
    bool Fail(std::string* error, const char* what)
    {
        if (error != nullptr)
            *error = what;
        return false;
    }
    template <class T>
    bool ReadList(int16_t count, T** out, std::size_t recBytes, std::string* error);

    const uint8_t* m_p;
    std::size_t m_n;
    std::size_t m_at = 0;
    BlockMemory* m_memory;
    std::vector<void*> m_taken;
    bool m_failed = false;

public:
    bool m_keep = false;
};

template <class T>
bool SprTableReader::ReadList(int16_t count, T** out, std::size_t recBytes, std::string* error)
{
    // Each record is preceded by a 4-byte word that is skipped; the first recBytes bytes of each T
    // receive the record's bytes as they lie in the file.
    if (!FitsList(count, recBytes))
        return Fail(error, "a box, point or piece list runs past the end of the file");
    *out = Alloc<T>(static_cast<std::size_t>(count));
    if (count > 0 && *out == nullptr)
        return Fail(error, "no memory for the set's tables");
    for (int i = 0; i < count; ++i) {
        Take(4);
        std::memcpy(&(*out)[i], Take(recBytes), recBytes);
    }
    return true;
}

bool SprTableReader::Read(SSprSet* set, std::string* error)
{
    // The table area starts with a skipped word and a block header whose int16 at offset 2 is the
    // animation count.
    if (!Need(4 + SPR_FILE_BLOCK_HEADER))
        return Fail(error, "the file ends before the animation block");
    Take(4);
    const uint8_t* block = Take(SPR_FILE_BLOCK_HEADER);
    int16_t nAnims = S16(block + 2);
    // Each count is first checked against the fewest bytes its records could take, which bounds
    // every allocation by the bytes left; each record is still checked with Need before it is
    // read.
    if (!FitsList(nAnims, SPR_FILE_ANIM))
        return Fail(error, "bad animation count");
    SSprAnim* anims = Alloc<SSprAnim>(static_cast<std::size_t>(nAnims));
    if (nAnims > 0 && anims == nullptr)
        return Fail(error, "no memory for the set's tables");
    // The action map is edited in a copy and copied into the set only at the end, so a failed read
    // leaves the set's map as it was.
    int16_t actionMap[SPR_ACTION_COUNT];
    std::memcpy(actionMap, set->actionMap, sizeof actionMap);
    for (int a = 0; a < nAnims; ++a) {
        if (!Need(4 + SPR_FILE_ANIM))
            return Fail(error, "an animation record runs past the end of the file");
        Take(4);
        const uint8_t* rec = Take(SPR_FILE_ANIM);
        int16_t nSeqs = S16(rec);
        anims[a].nSeqs = nSeqs;
        anims[a].kept = U32(rec + 8);
        // The name field is up to 32 bytes at offset 12; an unknown name gives action 0, so all
        // such animations write row 0, and for any action the last animation bearing its name
        // wins.
        actionMap[GetActionId(reinterpret_cast<const char*>(rec + 12), 32)] = static_cast<int16_t>(a);
        if (!FitsList(nSeqs, SPR_FILE_SEQ))
            return Fail(error, "bad sequence count");
        SSprSeq* seqs = Alloc<SSprSeq>(static_cast<std::size_t>(nSeqs));
        if (nSeqs > 0 && seqs == nullptr)
            return Fail(error, "no memory for the set's tables");
        anims[a].pSeqs = seqs;
        for (int s = 0; s < nSeqs; ++s) {
            if (!Need(4 + SPR_FILE_SEQ))
                return Fail(error, "a sequence record runs past the end of the file");
            Take(4);
            const uint8_t* sr = Take(SPR_FILE_SEQ);
            SSprSeq& seq = seqs[s];
            seq.nFrames = S16(sr);
            seq.nDelay = S16(sr + 2);
            seq.kept = U32(sr + 8);
            seq.fStep = F32(sr + 12);
            // A NaN or infinite step counts as damage.
            if (!std::isfinite(seq.fStep))
                return Fail(error, "a sequence step is not a finite number");
            // A frame record is SPR_FILE_FRAME bytes followed by a skipped word and a 4-byte
            // motion word, hence the extra 8.
            if (!FitsList(seq.nFrames, SPR_FILE_FRAME + 8))
                return Fail(error, "bad frame count");
            SSprFrame* frames = Alloc<SSprFrame>(static_cast<std::size_t>(seq.nFrames));
            if (seq.nFrames > 0 && frames == nullptr)
                return Fail(error, "no memory for the set's tables");
            seq.pFrames = frames;
            for (int f = 0; f < seq.nFrames; ++f) {
                if (!Need(4 + SPR_FILE_FRAME + 8))
                    return Fail(error, "a frame record runs past the end of the file");
                Take(4);
                const uint8_t* fr = Take(SPR_FILE_FRAME);
                Take(4);
                SSprFrame& frame = frames[f];
                frame.x = S16(fr);
                frame.y = S16(fr + 2);
                frame.nBody = S16(fr + 4);
                frame.nAttack = S16(fr + 6);
                frame.nPoints = S16(fr + 8);
                frame.nPieces = S16(fr + 10);
                frame.kept = U32(fr + 32);
                // The motion word is the one after the word skipped behind the frame record.
                frame.motion = U32(Take(4));
                // The lists follow in file order attack, body, points, pieces, not the order of
                // the counts above; on failure the destructor gives every table back.
                if (!ReadList(frame.nAttack, &frame.pAttack, SPR_FILE_BOX, error) ||
                    !ReadList(frame.nBody, &frame.pBody, SPR_FILE_BOX, error) ||
                    !ReadList(frame.nPoints, &frame.pPoints, SPR_FILE_POINT, error) ||
                    !ReadList(frame.nPieces, &frame.pPieces, SPR_FILE_PIECE, error))
                    return false;
            }
        }
    }
    // Catches any allocation failure that did not already end the read early.
    if (m_failed)
        return Fail(error, "no memory for the set's tables");
    // Commit: only now do the set's tables and action map change, and m_keep stops the destructor
    // from giving them back.
    set->pAnims = anims;
    set->nAnims = static_cast<uint32_t>(nAnims);
    std::memcpy(set->actionMap, actionMap, sizeof actionMap);
    m_keep = true;
    return true;
}

}  // namespace

CGSprManager::CGSprManager()
{
    // Registers itself as the global manager and marks every slot empty, with no file open and no
    // action mapped.
    g_pSprManager = this;
    for (SSprSet& s : m_Sets)
        ClearSet(&s);
    m_pTableMemory = &g_SceneMemory;
}

CGSprManager::~CGSprManager()
{
    if (g_pSprManager == this)
        g_pSprManager = nullptr;
}

// An empty set has every field zeroed, every action mapped to -1 and nFileId -1; ReleaseSlot and
// LoadSpr test that -1 to tell whether a file is open.
void CGSprManager::ClearSet(SSprSet* set)
{
    *set = SSprSet{};
    for (int16_t& a : set->actionMap)
        a = -1;
    set->nFileId = -1;
}

void CGSprManager::ResetSprList()
{
    g_rcClip = {0, 0, 639, 479};
    g_rcCamera = {0, 0, 639, 479};
    g_pCanvas = nullptr;
    m_bWaveDir = 0;
    m_nWaveLevel = 0;
    m_fWavePhase = 0;
    m_bShake = 0;
    m_bShakeDir = 0;
    m_nShakeCount = 0;
    // Every id becomes unmapped (slot 0), and slot 0 is never handed out, so SetOf returns null
    // for any id this walk does not map.
    std::memset(m_IdToSlot, 0, sizeof m_IdToSlot);
    ClearSet(&m_Sets[0]);
    m_nNextSlot = 1;
    const char* folder = "";
    // The list ends at id 0; a row whose id is MAX_SPR_SET is not a file but names the folder of
    // the rows after it.
    for (SSprFileRow* row = SPR_FILE_LIST; row->id != 0; ++row) {
        if (row->id == MAX_SPR_SET) {
            folder = row->name;
            continue;
        }
        row->folder = folder;
        row->load = 0;
        const SSprFileRow* same = nullptr;
        // The list's folders and file names are matched as the packs match them.
        for (const SSprFileRow* e = SPR_FILE_LIST; e != row; ++e)
            if (e->id != MAX_SPR_SET && plat::TextCodec::EqualNoCase(e->folder, folder) &&
                plat::TextCodec::EqualNoCase(e->name, row->name)) {
                same = e;
                break;
            }
        // A file already listed under an earlier id below MAX_SPR_SET shares that id's slot and is
        // not loaded again (load stays 0).
        if (same != nullptr && same->id < MAX_SPR_SET) {
            m_IdToSlot[row->id] = m_IdToSlot[same->id];
            continue;
        }
        // Only ids below MAX_SPR_SET get a slot, and only while slots remain; m_nNextSlot ends as
        // the slot LoadSceneSet fills.
        row->load = 1;
        if (row->id < MAX_SPR_SET && m_nNextSlot < MAX_SPR_SET)
            m_IdToSlot[row->id] = m_nNextSlot++;
    }
    m_pTableMemory = &g_SceneMemory;
}

bool CGSprManager::Init()
{
    // Resident tables come from g_SprMemory; the scene arena is restored at the end so that later
    // LoadSpr calls take from it.
    m_pTableMemory = &g_SprMemory;
    uint32_t slot = 1;
    // Slots are numbered afresh here, from 1 in list order over the rows ResetSprList marked load,
    // and each id is mapped to its row's slot.
    for (const SSprFileRow* row = SPR_FILE_LIST; row->id != 0; ++row) {
        if (row->id == MAX_SPR_SET || !row->load || slot >= MAX_SPR_SET)
            continue;
        char path[96];
        std::snprintf(path, sizeof path, "Spr\\%s%s", row->folder != nullptr ? row->folder : "", row->name);
        LoadSpr(&m_Sets[slot], path);
        // A missing file the pack has reported itself; a damaged one is
        // said here, once, as a scene's set is.  A resident set is always
        // drawn: one that reads as holding no animation (its header zeroed,
        // say) is as damaged as one that does not read.
        if (!m_LastError.empty() && m_LastError != LOAD_ERROR_NO_FILE)
            ReportDamage(path, m_LastError);
        else if (m_LastError.empty() && m_Sets[slot].nAnims == 0)
            ReportDamage(path, "the set holds no animation");
        if (row->id < MAX_SPR_SET)
            m_IdToSlot[row->id] = slot;
        ++slot;
    }
    m_pTableMemory = &g_SceneMemory;
    // Always true: a damaged file is reported and its set left empty rather than failing start-up.
    return true;
}

void CGSprManager::ReleaseSlot(SSprSet* slot)
{
    if (slot == nullptr)
        return;
    // Per-slot bookkeeping is cleared only for slots of m_Sets; a set outside the array is still
    // closed and emptied.
    if (slot >= m_Sets && slot < m_Sets + MAX_SPR_SET) {
        m_SlotPath[slot - m_Sets].clear();
        m_FillError[slot - m_Sets].clear();
        m_FillTaken[slot - m_Sets] = false;
    }
    // A file id of -1 means nothing is open, so releasing an already empty slot only clears it
    // again.
    if (slot->nFileId != -1 && g_pPackFile != nullptr)
        g_pPackFile->CloseFile(slot->nFileId);
    ClearSet(slot);
}

bool CGSprManager::LoadSpr(SSprSet* slot, const char* path)
{
    // Always returns true; the outcome is m_LastError, empty on success. Layout: an 8-byte header
    // (image count, then a word kept as nHeader2), the images (each a SPR_FILE_IMAGE_HEADER header
    // with its data size at offset 8, then the data), then the tables up to the end of the file.
    m_LastError.clear();
    // A slot whose file is still open gives it back first.
    ReleaseSlot(slot);
    if (slot >= m_Sets && slot < m_Sets + MAX_SPR_SET)
        m_SlotPath[slot - m_Sets] = path != nullptr ? path : "";
    IFileManager* pack = g_pPackFile;
    int id = pack != nullptr ? pack->OpenFile(path, GENERIC_READ, 0) : -1;
    // ReleaseSlot has already emptied the slot, so a missing file leaves it empty.
    if (id == -1) {
        m_LastError = LOAD_ERROR_NO_FILE;
        return true;
    }
    // Keeps the first reason, so one SprTableReader already wrote into m_LastError survives the
    // later "bad tables"; it then closes the file and empties the slot.
    auto fail = [&](const char* why) {
        if (m_LastError.empty())
            m_LastError = why;
        pack->CloseFile(id);
        ClearSet(slot);
        return true;
    };
    uint64_t fileSize = pack->GetFileSize(id, nullptr);
    uint8_t head[8];
    uint32_t got = 0;
    if (!pack->ReadFile(id, head, 8, &got) || got != 8)
        return fail("the file is shorter than its header");
    uint32_t nImages = U32(head);
    // The image headers alone must fit in the file, which bounds the directory allocation by the
    // file size.
    if (static_cast<uint64_t>(nImages) * SPR_FILE_IMAGE_HEADER > fileSize)
        return fail("bad image count");
    BlockMemory* memory = m_pTableMemory;
    SSprImageRef* dir = nullptr;
    if (nImages > 0) {
        dir = static_cast<SSprImageRef*>(memory != nullptr ? memory->ReceiveSafe(nImages * sizeof(SSprImageRef))
                                                           : nullptr);
        if (dir == nullptr)
            return fail("no memory for the image directory");
    }
    auto giveBack = [&]() {
        if (dir != nullptr)
            memory->CONFER(dir);
        dir = nullptr;
    };
    uint64_t pos = 8;
    for (uint32_t i = 0; i < nImages; ++i) {
        uint8_t ih[SPR_FILE_IMAGE_HEADER];
        if (!pack->ReadFile(id, ih, sizeof ih, &got) || got != sizeof ih) {
            giveBack();
            return fail("an image header runs past the end of the file");
        }
        uint32_t dataSize = U32(ih + 8);
        // next is kept below 2^31 because SetFilePointer takes and returns an int.
        uint64_t next = pos + SPR_FILE_IMAGE_HEADER + dataSize;
        if (next > fileSize || next > 0x7FFFFFFF) {
            giveBack();
            return fail("an image runs past the end of the file");
        }
        // Each entry holds the offset of the image's header and its header-plus-data size, with
        // handle and bad flag 0; only headers are read here, and the pixels stay in the file until
        // GetImage.
        dir[i] = {static_cast<uint32_t>(pos), dataSize + SPR_FILE_IMAGE_HEADER, 0, 0};
        if (pack->SetFilePointer(id, static_cast<int>(next), FILE_BEGIN) != static_cast<int>(next)) {
            giveBack();
            return fail("cannot seek past an image");
        }
        pos = next;
    }
    // Everything after the last image is the table area.
    std::vector<uint8_t> rest(static_cast<std::size_t>(fileSize - pos));
    if (!rest.empty() &&
        (!pack->ReadFile(id, rest.data(), static_cast<uint32_t>(rest.size()), &got) || got != rest.size())) {
        giveBack();
        return fail("a short read of the set's tables");
    }
    // Set before the reader runs so that a failure can be signalled by putting it back to -1 and
    // tested after the reader's scope has closed.
    slot->nFileId = id;
    {
        // Ending this scope runs the reader's destructor, giving its tables back before giveBack
        // returns the directory taken before them.
        SprTableReader reader(rest.data(), rest.size(), memory);
        if (!reader.Read(slot, &m_LastError)) {
            // The reader has given its tables back; the directory lies below them.
            slot->nFileId = -1;
        }
    }
    if (slot->nFileId == -1) {
        giveBack();
        return fail("bad tables");
    }
    // On success the file stays open under nFileId for GetImage to read from.
    slot->nImages = nImages;
    slot->nHeader2 = U32(head + 4);
    slot->pImages = dir;
    return true;
}

SSprImage* CGSprManager::GetImage(SSprSet* set, int index)
{
    if (set == nullptr || index < 0 || static_cast<uint32_t>(index) >= set->nImages || set->pImages == nullptr)
        return nullptr;
    SSprImageRef& ref = set->pImages[index];
    // A bad image stays skipped until the slot is cleared by a reload or release.
    if (ref.bad)
        return nullptr;
    const uint32_t want = GameLinks()->Is565() ? SPR_FORMAT_565 : SPR_FORMAT_555;
    // The cache may have evicted the block, in which case Lookup gives null and the image is read
    // again.
    auto* img = static_cast<SSprImage*>(g_CacheMemory.Lookup(&ref.handle));
    if (img == nullptr) {
        ref.handle = 0;
        // An image larger than the whole cache is marked bad at once.
        uint64_t capacity = static_cast<uint64_t>(g_CacheMemory.Units()) * g_CacheMemory.UnitSize();
        if (ref.size > capacity) {
            ref.bad = 1;  // can never be cached
            return nullptr;
        }
        IFileManager* pack = g_pPackFile;
        if (pack == nullptr || set->nFileId == -1)
            return nullptr;
        uint32_t handle = 0;
        void* block = g_CacheMemory.GetHandle(ref.size, &handle);
        if (block == nullptr)
            return nullptr;
        // Marks the image bad and keeps the slot's first fill reason for TakeFillError and
        // TakeAnyFillError.
        auto damaged = [&](const char* why) -> SSprImage* {
            ref.bad = 1;
            if (set >= m_Sets && set < m_Sets + MAX_SPR_SET && m_FillError[set - m_Sets].empty())
                m_FillError[set - m_Sets] = why;
            return nullptr;
        };
        uint32_t got = 0;
        // Reads header and data together from the image's offset into the cache block.
        if (pack->SetFilePointer(set->nFileId, static_cast<int>(ref.offset), FILE_BEGIN) !=
                static_cast<int>(ref.offset) ||
            !pack->ReadFile(set->nFileId, block, ref.size, &got) || got != ref.size)
            return damaged("an image cannot be read");
        // The header's data size must equal the directory's size minus the header and cover at
        // least the 4 bytes that come before the rows.
        img = static_cast<SSprImage*>(block);
        // Checked once per cache fill: the rows must stay inside the block
        // and inside the image's width, so no blitter can leave its rectangle.
        if (img->dataSize != ref.size - SPR_FILE_IMAGE_HEADER || img->dataSize < 4 ||
            !RleRows::Check(img->Data() + 4, img->dataSize - 4, img->height, img->width))
            return damaged("an image's rows do not hold");
        // A freshly read image is marked 565; the check below converts it when the game runs in
        // 555.
        img->format = SPR_FORMAT_565;
        ref.handle = handle;
    }
    // The conversion happens in place in the cached copy, so it repeats only if Is565 changes
    // while the image is cached. Example: in 555 mode a new fill is marked 565, converted and
    // marked 555, and the next call finds 555 and returns it as it is.
    if (img->format != want) {
        RleRows::Convert(img->Data() + 4, img->height, want == SPR_FORMAT_555);
        img->format = want;
    }
    return img;
}

std::string CGSprManager::TakeFillError(uint32_t id)
{
    const uint32_t slot = SlotOf(id);
    // Slot 0 means the id is unmapped; ReleaseSlot clears the taken flag, so a reloaded set can
    // hand out a new reason.
    if (slot == 0 || m_FillTaken[slot] || m_FillError[slot].empty())
        return {};
    m_FillTaken[slot] = true;
    return m_FillError[slot];
}

bool CGSprManager::TakeAnyFillError(std::string* path, std::string* why)
{
    // Searches from slot 1 upward and hands out one slot's reason per call, marking it taken.
    for (uint32_t slot = 1; slot < MAX_SPR_SET; ++slot) {
        if (m_FillTaken[slot] || m_FillError[slot].empty())
            continue;
        m_FillTaken[slot] = true;
        if (path != nullptr)
            *path = m_SlotPath[slot];
        if (why != nullptr)
            *why = m_FillError[slot];
        return true;
    }
    return false;
}

namespace {

// The files that have shown their damage box in this run, in small letters
// (the pack does not tell case apart).
CDataFileLog g_SpriteFiles;

}  // namespace

void CGSprManager::ForgetReports() { g_SpriteFiles.Forget(); }

void CGSprManager::ReportDamage(const std::string& path, const std::string& why)
{
    g_SpriteFiles.ReportDamage(path, why);
}

SSprSet* CGSprManager::SetOf(uint32_t id)
{
    // Slot 0 is never a set; it means unmapped.
    if (id >= MAX_SPR_SET)
        return nullptr;
    uint32_t slot = m_IdToSlot[id];
    return slot != 0 && slot < MAX_SPR_SET ? &m_Sets[slot] : nullptr;
}

void CGSprManager::MapSet(uint32_t id, uint32_t slot)
{
    if (id < MAX_SPR_SET && slot < MAX_SPR_SET)
        m_IdToSlot[id] = slot;
}

bool CGSprManager::LoadSceneSet(const char* path)
{
    // Loads into m_nNextSlot without advancing it, so each scene set replaces the one before in
    // the same slot (LoadSpr releases it first). Returns true whenever that slot exists, even if
    // the file failed; LastLoadError tells.
    if (m_nNextSlot >= MAX_SPR_SET)
        return false;
    LoadSpr(&m_Sets[m_nNextSlot], path);
    m_IdToSlot[SCENE_SPR_SET] = m_nNextSlot;
    return true;
}

void CGSprManager::ReleaseSceneSets()
{
    // Each id from SCENE_SPR_SET on is unmapped; several ids may share a slot, and releasing it
    // again finds no open file and only clears it.
    for (uint32_t id = SCENE_SPR_SET; id < MAX_SPR_SET; ++id) {
        uint32_t slot = m_IdToSlot[id];
        if (slot != 0 && slot < MAX_SPR_SET)
            ReleaseSlot(&m_Sets[slot]);
        m_IdToSlot[id] = 0;
    }
}

namespace {
const SSprSeq* SeqOf(CGSprManager* m, const CSprAni* ani)
{
    // Null when the set is unmapped or the record's animation or sequence index is out of range.
    SSprSet* set = m->SetOf(ani->m_nSet);
    if (set == nullptr || ani->m_nAnim >= set->nAnims || set->pAnims == nullptr)
        return nullptr;
    const SSprAnim& anim = set->pAnims[ani->m_nAnim];
    if (ani->m_nSeq >= anim.nSeqs || anim.pSeqs == nullptr)
        return nullptr;
    return &anim.pSeqs[ani->m_nSeq];
}
}  // namespace

SSprFrame* CGSprManager::GetFrame(const CSprAni* ani)
{
    const SSprSeq* seq = ani != nullptr ? SeqOf(this, ani) : nullptr;
    if (seq == nullptr || ani->m_nFrame >= seq->nFrames || seq->pFrames == nullptr)
        return nullptr;
    return &seq->pFrames[ani->m_nFrame];
}

uint16_t CGSprManager::GetFrameCount(const CSprAni* ani)
{
    const SSprSeq* seq = ani != nullptr ? SeqOf(this, ani) : nullptr;
    return seq != nullptr ? static_cast<uint16_t>(seq->nFrames) : 0;
}

uint16_t CGSprManager::GetSeqDelay(const CSprAni* ani)
{
    const SSprSeq* seq = ani != nullptr ? SeqOf(this, ani) : nullptr;
    return seq != nullptr ? static_cast<uint16_t>(seq->nDelay) : 0;
}

float CGSprManager::GetSeqStep(const CSprAni* ani)
{
    const SSprSeq* seq = ani != nullptr ? SeqOf(this, ani) : nullptr;
    return seq != nullptr ? seq->fStep : 0.0f;
}

uint16_t CGSprManager::GetSeqCount(const CSprAni* ani)
{
    SSprSet* set = ani != nullptr ? SetOf(ani->m_nSet) : nullptr;
    if (set == nullptr || ani->m_nAnim >= set->nAnims)
        return 0;
    return static_cast<uint16_t>(set->pAnims[ani->m_nAnim].nSeqs);
}

uint32_t CGSprManager::GetAnimCount(const CSprAni* ani)
{
    SSprSet* set = ani != nullptr ? SetOf(ani->m_nSet) : nullptr;
    // Returns the set's animation count, but only while the record's animation index is valid;
    // otherwise 0.
    if (set == nullptr || ani->m_nAnim >= set->nAnims)
        return 0;
    return set->nAnims;
}

uint32_t CGSprManager::GetNextFrameMotion(const CSprAni* ani)
{
    const SSprSeq* seq = ani != nullptr ? SeqOf(this, ani) : nullptr;
    if (seq == nullptr || seq->nFrames <= 0 || seq->pFrames == nullptr)
        return 0;
    int next = ani->m_nFrame + 1;
    // Wraps after the last frame. Example: with 4 frames, frame 3 gives frame 0's motion.
    if (next >= seq->nFrames)
        next = 0;
    return seq->pFrames[next].motion;
}

uint32_t CGSprManager::GetStartFrameMotionOf(const CSprAni* ani)
{
    const SSprSeq* seq = ani != nullptr ? SeqOf(this, ani) : nullptr;
    if (seq == nullptr || ani->m_nStartFrame >= seq->nFrames || seq->pFrames == nullptr)
        return 0;
    return seq->pFrames[ani->m_nStartFrame].motion;
}

uint32_t GetStartFrameMotion(const CSprAni* ani)
{
    return g_pSprManager != nullptr ? g_pSprManager->GetStartFrameMotionOf(ani) : 0;
}

bool CGSprManager::FrameSpan(const CSprAni* ani, int* left, int* right)
{
    SSprSet* set = ani != nullptr ? SetOf(ani->m_nSet) : nullptr;
    // Uses the frame pointer held in the record, as DrawSprite does, not a fresh GetFrame.
    const SSprFrame* frame = ani != nullptr ? ani->m_pFrame : nullptr;
    if (frame == nullptr)
        return false;
    bool any = false;
    int lo = 0, hi = 0;
    // Pieces with no image or a zero size are left out. Example: frame x 10, image xoff 5 and
    // width 20 give columns -15 to 5.
    for (int i = 0; i < frame->nPieces && frame->pPieces != nullptr; ++i) {
        const SSprImage* img = GetImage(set, frame->pPieces[i].image);
        if (img == nullptr || img->width == 0 || img->height == 0)
            continue;
        const int l = -frame->x - img->xoff, r = l + img->width;
        lo = any ? std::min(lo, l) : l;
        hi = any ? std::max(hi, r) : r;
        any = true;
    }
    if (any) {
        *left = lo;
        *right = hi;
    }
    return any;
}

bool CGSprManager::DrawSprite(CSprAni* ani, float x, float y, int mode, int level, int param, int, bool screen)
{
    // Set before any check so that the blitters' Mirrored() reads this record's flip; it stays set
    // after the call returns.
    m_pDrawing = ani;
    SSprSet* set = ani != nullptr ? SetOf(ani->m_nSet) : nullptr;
    SSprFrame* frame = ani != nullptr ? ani->m_pFrame : nullptr;
    if (frame == nullptr)
        return false;
    // World positions are shifted by the camera's top-left; screen is true for positions already
    // in screen space.
    if (!screen) {
        x = x - static_cast<float>(g_rcCamera.left);
        y = y - static_cast<float>(g_rcCamera.top);
    }
    const bool flip = ani->m_bFlip != 0;
    // Example: x 100, frame x 10, xoff 5, width 20: unmirrored X is 90 and the columns 85..104;
    // mirrored X is 110, the right edge 114 and the left edge 95.
    const float X = flip ? x + static_cast<float>(frame->x) : x - static_cast<float>(frame->x);
    const float Y = y + static_cast<float>(frame->y);
    const plat::Rect clip = g_rcClip;
    for (int i = 0; i < frame->nPieces && frame->pPieces != nullptr; ++i) {
        const SSprPiece& piece = frame->pPieces[i];
        const SSprImage* img = GetImage(set, piece.image);
        if (img == nullptr)
            continue;  // a bad index or image, or no room in the cache
        plat::Rect rc;
        if (!flip) {
            rc.left = TruncToInt(X - static_cast<float>(img->xoff));
            rc.right = rc.left + img->width - 1;
        } else {
            rc.left = TruncToInt(X + static_cast<float>(img->xoff) - static_cast<float>(img->width));
            rc.right = TruncToInt(X + static_cast<float>(img->xoff) - 1.0f);
        }
        // A mirrored row is written leftwards from the right edge, so the
        // left edge is where that walk ends.  The two truncations above
        // differ from it only when they straddle zero (the left edge would
        // come out one pixel right of the last pixel written).
        if (flip)
            rc.left = rc.right - (img->width - 1);
        rc.top = TruncToInt(Y - static_cast<float>(img->yoff));
        rc.bottom = rc.top + img->height - 1;
        // Empty images are skipped after placing and before any blitter runs.
        if (img->width == 0 || img->height == 0)
            continue;
        // Rectangles wholly outside the clip are skipped; the inside test below picks the
        // unclipped blitter only for rectangles wholly inside it.
        if (rc.right < clip.left || rc.bottom < clip.top || rc.left > clip.right || rc.top > clip.bottom)
            continue;
        // The higher of the piece's and the call's level is used; level 0 means a plain copy in
        // the normal and tint modes.
        int lv = piece.level > level ? piece.level : level;
        bool inside = rc.left >= clip.left && rc.top >= clip.top && rc.right <= clip.right && rc.bottom <= clip.bottom;
        switch (mode) {
        case SPR_DRAW_NORMAL:
            if (lv == 0)
                inside ? CopyBlit(img, rc) : CopyBlitClip(img, rc);
            else
                inside ? BlendBlit(img, rc, lv) : BlendBlitClip(img, rc, lv);
            break;
        case SPR_DRAW_TINT:
            if (lv == 0)
                inside ? CopyBlit(img, rc) : CopyBlitClip(img, rc);
            else
                inside ? TintBlit(img, rc, lv, param) : TintBlitClip(img, rc, lv, param);
            break;
        case SPR_DRAW_DISTORT:
        // Mode 4 draws as distort, and distortion is drawn only for pieces wholly inside the clip.
        case 4:
            if (inside)
                DistortBlit(img, rc);
            break;
        case SPR_DRAW_GLOW:
            inside ? GlowBlit(img, rc) : GlowBlitClip(img, rc);
            break;
        // An unknown mode draws nothing, yet the call still returns true.
        default:
            break;
        }
    }
    return true;
}

void CGSprManager::SetTintColor(uint32_t bgr)
{
    // Red is the low byte. Example: 0x0000FF gives 0xF800 in 565 and 0x7C00 in 555.
    uint32_t r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    if (GameLinks()->Is565())
        m_wTint = static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    else
        m_wTint = static_cast<uint16_t>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
}

void CGSprManager::ConvertFrameBuffer(bool to565)
{
    // Converts the whole 640x480 canvas in place, row by row; without a canvas nothing happens.
    if (g_pCanvas == nullptr)
        return;
    for (int y = 0; y < 480; ++y) {
        uint16_t* row = sprblit::CanvasRow(y);
        for (int x = 0; x < 640; ++x)
            row[x] = to565 ? Convert555To565(row[x]) : Convert565To555(row[x]);
    }
}

void CGSprManager::CopyBlit(const SSprImage* img, plat::Rect rc)
{
    // Only an unmirrored copy writes rows directly; a mirrored one goes through the unclipped
    // walk.
    if (!Mirrored()) {
        sprblit::CopyRows(img->Data() + 4, img->height, rc.left, rc.top);
        return;
    }
    sprblit::Walk<false>(img, rc, true, g_rcClip, sprblit::CopyOp{});
}

void CGSprManager::CopyBlitClip(const SSprImage* img, plat::Rect rc)
{
    // The walk's template flag selects clipping against g_rcClip; mirroring follows the record
    // being drawn.
    sprblit::Walk<true>(img, rc, Mirrored(), g_rcClip, sprblit::CopyOp{});
}

void CGSprManager::DistortBlit(const SSprImage* img, plat::Rect rc) { sprblit::Distort(img, rc, Mirrored(), g_rcClip); }

void CGSprManager::BlendBlit(const SSprImage* img, plat::Rect rc, int level)
{
    // Blend, tint and glow build their per-pixel op for the 565 format; tint also carries the
    // colour set by SetTintColor.
    sprblit::Walk<false>(img, rc, Mirrored(), g_rcClip, sprblit::BlendOp<SprFormat565>{level});
}

void CGSprManager::BlendBlitClip(const SSprImage* img, plat::Rect rc, int level)
{
    sprblit::Walk<true>(img, rc, Mirrored(), g_rcClip, sprblit::BlendOp<SprFormat565>{level});
}

void CGSprManager::TintBlit(const SSprImage* img, plat::Rect rc, int level, int param)
{
    sprblit::Walk<false>(img, rc, Mirrored(), g_rcClip, sprblit::TintOp<SprFormat565>{level, param, m_wTint});
}

void CGSprManager::TintBlitClip(const SSprImage* img, plat::Rect rc, int level, int param)
{
    sprblit::Walk<true>(img, rc, Mirrored(), g_rcClip, sprblit::TintOp<SprFormat565>{level, param, m_wTint});
}

void CGSprManager::GlowBlit(const SSprImage* img, plat::Rect rc)
{
    sprblit::Walk<false>(img, rc, Mirrored(), g_rcClip, sprblit::GlowOp<SprFormat565>{});
}

void CGSprManager::GlowBlitClip(const SSprImage* img, plat::Rect rc)
{
    sprblit::Walk<true>(img, rc, Mirrored(), g_rcClip, sprblit::GlowOp<SprFormat565>{});
}

void CGSprManager::PutPixelBlend(int x, int y, uint16_t color, int level)
{
    // Blends one pixel with the 565 op at the given level.
    sprblit::PutPixel<SprFormat565>(x, y, color, level);
}
