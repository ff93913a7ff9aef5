/*
 * Keeps a whole pack as one byte string that only grows. The constructor writes the header and the
 * root block; folder blocks and file data are appended at the end, and entries are written in
 * place at their field offsets. Every number is stored little-endian, byte by byte. Reads past the
 * end give zeros, so damaged images can be read without bounds checks.
 */
#include "tools/lib/pack/PackImage.h"

#include <cstdio>
#include <cstring>

namespace {
// Written to both timestamps of every entry, so the same calls always give the same bytes.
constexpr uint64_t TIME_2001 = 0x01C0F0B0C5A5E000ull;  // a fixed FILETIME
}

PackImage::PackImage()
{
    // The header's 256 zero bytes plus one zeroed block, 2,816 in all; the signature goes in
    // without its NUL.
    m_bytes.assign(ROOT + BLOCK, '\0');
    const char sig[] = "NalVex File Manager!\n";
    std::memcpy(&m_bytes[0], sig, sizeof sig - 1);
    Put32(30, 0x01000001u);
    // The root's "." entry points at the root block itself.
    PutEntry(ROOT, 1, ".", ROOT, 0);
}

void PackImage::Grow(uint64_t end)
{
    if (m_bytes.size() < end)
        m_bytes.resize(end, '\0');
}

void PackImage::Put8(uint64_t pos, uint8_t v)
{
    Grow(pos + 1);
    m_bytes[pos] = static_cast<char>(v);
}

void PackImage::Put32(uint64_t pos, uint32_t v)
{
    // Low byte first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        Put8(pos + i, static_cast<uint8_t>(v >> (8 * i)));
}

void PackImage::Put64(uint64_t pos, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        Put8(pos + i, static_cast<uint8_t>(v >> (8 * i)));
}

uint8_t PackImage::Get8(uint64_t pos) const { return pos < m_bytes.size() ? static_cast<uint8_t>(m_bytes[pos]) : 0; }

uint32_t PackImage::Get32(uint64_t pos) const
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | Get8(pos + i);
    return v;
}

uint64_t PackImage::Get64(uint64_t pos) const
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | Get8(pos + i);
    return v;
}

void PackImage::PutEntry(uint64_t pos, uint8_t type, const std::string& name, uint64_t position, uint32_t size)
{
    Grow(pos + ENTRY);
    Put8(pos, type);
    // Names are cut at 89 bytes and zero padded; an 89-byte name has no NUL.
    for (uint64_t i = 0; i < 89; ++i)
        Put8(pos + 1 + i, i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    Put64(pos + 90, TIME_2001);
    Put64(pos + 98, TIME_2001);
    Put64(pos + 106, position);
    Put32(pos + 114, size);
    // next (118) is left as it is: it belongs to the block's chain.
}

uint64_t PackImage::AppendBlock()
{
    uint64_t pos = m_bytes.size();
    Grow(pos + BLOCK);
    return pos;
}

// A slot is free when its type is neither 1 nor 2. The scan covers 20 slots a block, following the
// next field of slot 19. When the chain ends, a zeroed block is appended, linked there and its
// first slot returned; for an image of 2,816 bytes that is 2,816.
uint64_t PackImage::FreeEntry(uint64_t folderBlock)
{
    uint64_t block = folderBlock;
    for (;;) {
        for (int i = 0; i < 20; ++i) {
            uint8_t t = Get8(EntryAt(block, i));
            if (t != 1 && t != 2)
                return EntryAt(block, i);
        }
        uint64_t next = Get64(EntryAt(block, 19) + 118);
        if (next == 0) {
            next = AppendBlock();
            Put64(EntryAt(block, 19) + 118, next);
            return next;
        }
        block = next;
    }
}

uint64_t PackImage::AddFolder(uint64_t parentBlock, const std::string& name)
{
    uint64_t entry = FreeEntry(parentBlock);
    uint64_t block = AppendBlock();
    // The new block's first two slots get "." pointing at itself and ".." pointing at the parent's
    // first block.
    PutEntry(block, 1, ".", block, 0);
    PutEntry(EntryAt(block, 1), 1, "..", parentBlock, 0);
    PutEntry(entry, 1, name, block, 0);
    return block;
}

uint64_t PackImage::AddFile(uint64_t folderBlock, const std::string& name, const std::string& data)
{
    uint64_t entry = FreeEntry(folderBlock);
    uint64_t pos = m_bytes.size();
    // The data follows the current end unpadded; its size is kept only to 32 bits.
    m_bytes += data;
    PutEntry(entry, 2, name, pos, static_cast<uint32_t>(data.size()));
    return entry;
}

bool PackImage::WriteTo(const std::string& hostPath) const
{
    std::FILE* f = std::fopen(hostPath.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(m_bytes.data(), 1, m_bytes.size(), f) == m_bytes.size();
    // True only when every byte was written and the close succeeded.
    return std::fclose(f) == 0 && ok;
}
