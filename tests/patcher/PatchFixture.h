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
#include <memory>
#include <string>
#include <vector>

#include "packfile/CFileManagerLoader.h"
#include "patcher/CTavuPatchDlg.h"
#include "platform/dialog/MessageBox.h"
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
    // The dialog opened (no window) as the patcher in the patch folder; and
    // its start button pressed once, giving what it printed on stderr.
    void Start(CTavuPatchDlg& dlg);
    std::string Update(CTavuPatchDlg& dlg);
    // Both installed packs open, and every file they had holds its old
    // bytes or those of the update.
    void ExpectEveryInstalledFileOldOrNew();
    // The installation as SetUp made it: program, data files and packs.
    void ExpectInstallationUnchanged();
    // Every file under a folder (its path there) with its bytes; and the
    // files that differ from such a snapshot now, added and removed ones
    // included (none: the folder is the same byte for byte).
    using Files = std::map<std::string, std::string>;
    static Files Snapshot(const fs::path& folder);
    static std::vector<std::string> ChangedSince(const Files& before, const fs::path& folder);
    std::vector<std::string> Boxes() const;

    std::unique_ptr<ScratchDir> scratch;
    fs::path root, install, patch;
    CFileManagerLoader loader;
    PackFiles oldMusic, newMusic, oldMain, newMain;
};
