#pragma once
// Builds .pk2 pack bytes by hand, field by field at the offsets of the
// format, without the pack library: fixtures for tests and fuzz seeds, and
// damaged packs made on purpose.
//
// Header: signature text at 0 (30 bytes), version at 30, zero to 256.
// Entry (128 bytes): type at 0, name at 1 (89), creation FILETIME at 90,
// last write at 98, position at 106, size at 114, next at 118 (20th entry
// of a block only), zero at 126.  Block: 20 entries.
#include <cstdint>
#include <string>

class PackImage {
public:
    static constexpr uint64_t ROOT = 256;
    static constexpr uint64_t ENTRY = 128;
    static constexpr uint64_t BLOCK = 2560;

    // Header and a root block holding ".".
    PackImage();

    // A new folder in a folder (its block appended at the end); returns the
    // new folder's first block.
    uint64_t AddFolder(uint64_t parentBlock, const std::string& name);
    // A new file (its data appended at the end); returns its entry position.
    uint64_t AddFile(uint64_t folderBlock, const std::string& name, const std::string& data);
    // The position of a folder's first free entry, adding a linked block at
    // the end when all are used.
    uint64_t FreeEntry(uint64_t folderBlock);

    // Raw access for damage.
    void PutEntry(uint64_t pos, uint8_t type, const std::string& name, uint64_t position, uint32_t size);
    void Put8(uint64_t pos, uint8_t v);
    void Put32(uint64_t pos, uint32_t v);
    void Put64(uint64_t pos, uint64_t v);
    uint8_t Get8(uint64_t pos) const;
    uint32_t Get32(uint64_t pos) const;
    uint64_t Get64(uint64_t pos) const;
    static uint64_t EntryAt(uint64_t block, int index) { return block + ENTRY * static_cast<uint64_t>(index); }

    std::string& Bytes() { return m_bytes; }
    const std::string& Bytes() const { return m_bytes; }
    bool WriteTo(const std::string& hostPath) const;

private:
    uint64_t AppendBlock();
    void Grow(uint64_t end);

    std::string m_bytes;
};
