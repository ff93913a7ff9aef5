#pragma once
// A test installation and an update beside a patcher folder, all in a fresh
// temporary folder: install/ (Tavu, res/N.dat, res/music.pk2, res/Tavu.pk2),
// patch/ (the pack library, Updata/ with the new program, data files and
// packs), and a registry file naming install/.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "packfile/CFileManagerLoader.h"
#include "platform/MessageBox.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

using PackFiles = std::map<std::string, std::string>;  // pack path ("A\\b") -> bytes

class PatchFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    static void WriteFile(const fs::path& p, const std::string& bytes);
    static std::string ReadFile(const fs::path& p);
    // A new pack holding exactly these files.
    void MakePack(const fs::path& p, const PackFiles& files);
    // Every file of a pack with its bytes; false when the pack does not open.
    bool ReadPack(const fs::path& p, PackFiles* files);

    // The standard update: program, 30 data files, and both packs.
    void MakeUpdate(int dataFiles = 30, bool packs = true);
    std::vector<std::string> Boxes() const;

    std::optional<ScratchDir> scratch;  // made fresh by every SetUp, removed by TearDown
    fs::path root, install, patch;
    CFileManagerLoader loader;
    PackFiles oldMusic, newMusic, oldMain, newMain;
};
