#pragma once
// Shared set-up of the sprite tests: arenas, a memory pack, the manager of
// the wanted format and a guarded 640x480 canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "display/SSurfaceDesc.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "sprites/CDefaultGameLinks.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGSprManager555.h"
#include "sprites/CGWorld.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/pack/CBytesFileManager.h"

inline std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A canvas with a wider pitch than 640 pixels and guard words around it:
// any write outside 640x480 lands in a guard or in the pitch padding.
class GuardedCanvas {
public:
    static constexpr int kPitchPixels = 700;
    static constexpr int kGuard = 4096;
    static constexpr uint16_t kFill = 0x1234;
    GuardedCanvas() : m_buf(kGuard * 2 + kPitchPixels * 480, kFill) { Install(); }
    ~GuardedCanvas() { g_pCanvas = nullptr; }
    void Install()
    {
        g_pCanvas = m_buf.data() + kGuard;
        g_nCanvasPitch = kPitchPixels * 2;
    }
    uint16_t& At(int x, int y) { return m_buf[kGuard + y * kPitchPixels + x]; }
    void Fill(uint16_t v)
    {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                At(x, y) = v;
    }
    // True when nothing outside the 640x480 picture changed.
    bool OutsideUntouched() const
    {
        for (int i = 0; i < kGuard; ++i)
            if (m_buf[i] != kFill || m_buf[m_buf.size() - 1 - i] != kFill)
                return false;
        for (int y = 0; y < 480; ++y)
            for (int x = 640; x < kPitchPixels; ++x)
                if (m_buf[kGuard + y * kPitchPixels + x] != kFill)
                    return false;
        return true;
    }
    int CountNot(uint16_t v)
    {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                n += At(x, y) != v;
        return n;
    }

private:
    std::vector<uint16_t> m_buf;
};

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Platform::Force(plat::Backend::Headless);
        plat::MessageBoxService::ClearRecord();
        CGSprManager::ForgetReports();  // each test is a run of its own
        CGWorld::ForgetReports();
        g_Memory.Init();
        g_CacheMemory.Clear();
        pack = std::make_unique<CBytesFileManager>();
        g_pPackFile = pack.get();
        DefaultGameLinks().m_b565 = true;
        SetGameLinks(nullptr);
    }
    void TearDown() override
    {
        delete manager;
        manager = nullptr;
        g_pPackFile = nullptr;
        DefaultGameLinks().m_b565 = true;
    }
    // A manager of the format, its list reset.
    void MakeManager(bool is565 = true)
    {
        delete manager;
        DefaultGameLinks().m_b565 = is565;
        manager = is565 ? new CGSprManager : new CGSprManager555;
        ASSERT_NE(manager, nullptr);
        manager->ResetSprList();
    }
    // Loads bytes as the scene set; returns its slot.
    SSprSet* LoadScene(const std::vector<uint8_t>& bytes, const std::string& path = "Spr\\test.spr")
    {
        pack->Put(path, bytes);
        manager->LoadSceneSet(path.c_str());
        return manager->SetOf(SCENE_SPR_SET);
    }

    std::unique_ptr<CBytesFileManager> pack;
    CGSprManager* manager = nullptr;
};
