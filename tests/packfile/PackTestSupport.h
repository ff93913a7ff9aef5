#pragma once
// Shared by the pack library tests: the library loaded from the build's bin
// folder, a callback that records every report, and a scratch folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "tests/support/ScratchDir.h"

// The library's report of a pack it found damaged.
constexpr const char* DAMAGED = "팩이 손상 되어서 고칠수 없다. 다시 열어야 한다.";

struct SReport {
    int kind;
    std::string text;
    std::string expr;
};

class PackTest : public ::testing::Test {
public:
    static CFileManagerLoader& Library()
    {
        static CFileManagerLoader loader;
        if (!loader.IsLoaded())
            loader.Load(TAVU_BIN_DIR);
        return loader;
    }

    static std::vector<SReport>& Reports()
    {
        static std::vector<SReport> list;
        return list;
    }
    // What the callback answers: 1 keeps the library's boxes away.
    static int& Answer()
    {
        static int answer = 1;
        return answer;
    }
    static int Callback(int kind, const char* text, const char* expr)
    {
        std::string t = kind == FMCB_PROGRESS ? std::to_string(FMCB_PERMILLE(text)) : (text ? text : "");
        Reports().push_back({kind, t, expr ? expr : ""});
        return Answer();
    }
    // Reports of one kind, in order.
    static std::vector<std::string> Texts(int kind)
    {
        std::vector<std::string> out;
        for (const SReport& r : Reports())
            if (r.kind == kind)
                out.push_back(r.text);
        return out;
    }
    static bool Reported(const std::string& text)
    {
        for (const SReport& r : Reports())
            if (r.text == text)
                return true;
        return false;
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(Library().IsLoaded()) << Library().Error();
        Reports().clear();
        Answer() = 1;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_scratch = std::make_unique<ScratchDir>("pack-" + std::string(info->name()) + "-");
        m_dir = m_scratch->path;
    }
    void TearDown() override
    {
        for (IFileManager* fm : m_objects)
            Library().ReleaseObject(fm);
        m_objects.clear();
        m_scratch.reset();
    }

    // A new object with the recording callback installed.
    IFileManager* Make(int type = FM_TYPE_PACK)
    {
        IFileManager* fm = Library().Create(type);
        EXPECT_NE(fm, nullptr);
        if (fm != nullptr) {
            fm->SetCallback(&PackTest::Callback);
            m_objects.push_back(fm);
        }
        return fm;
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    static std::string ReadHostFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteHostFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Writes a whole file into an open pack; returns false on any failure.
    static bool PutFile(IFileManager* fm, const char* path, const std::string& bytes, uint32_t reserve = ~0u)
    {
        int id = fm->CreateWriteFile(path, reserve == ~0u ? static_cast<uint32_t>(bytes.size()) : reserve);
        if (id <= 0)
            return false;
        uint32_t put = 0;
        bool ok = fm->WriteFile(id, bytes.data(), static_cast<uint32_t>(bytes.size()), &put) && put == bytes.size();
        return fm->CloseFile(id) && ok;
    }
    // Reads a whole file of a pack; "<missing>" when it does not open.
    static std::string GetFile(IFileManager* fm, const char* path)
    {
        int id = fm->OpenFile(path, GENERIC_READ, 0);
        if (id == -1)
            return "<missing>";
        std::string out(fm->GetFileSize(id, nullptr), '\0');
        uint32_t got = 0;
        if (!out.empty() &&
            (!fm->ReadFile(id, out.data(), static_cast<uint32_t>(out.size()), &got) || got != out.size()))
            out = "<short>";
        fm->CloseFile(id);
        return out;
    }
    // Names found in the current folder for a pattern, with "/" after folders.
    static std::vector<std::string> List(IFileManager* fm, const char* pattern = "*.*")
    {
        std::vector<std::string> out;
        SPackFindData d{};
        SPackFind f = fm->FindFirstFile(pattern, &d);
        while (f.bFound) {
            out.push_back(std::string(d.szName) + (d.byType == PACK_OBJ_FOLDER ? "/" : ""));
            if (!fm->FindNextFile(&f, &d))
                break;
        }
        fm->FindClose(&f);
        return out;
    }

    // Every folder (its path ending in "\\", TREE_FOLDER) and file (its bytes)
    // below the current folder, each file read through its own entry, not
    // looked up by name; "<short>" for a file that does not read whole.
    static constexpr const char* TREE_FOLDER = "<folder>";
    static std::map<std::string, std::string> Contents(IFileManager* fm)
    {
        struct SWalk {
            IFileManager* fm;
            std::map<std::string, std::string> tree;
            std::vector<std::string> folders;
        } walk{fm, {}, {""}};
        fm->EnumerateAll(
            [](int kind, const SPackFindData* d, void* user) {
                auto* w = static_cast<SWalk*>(user);
                if (kind == FMENUM_ENTER && d != nullptr) {
                    w->folders.push_back(w->folders.back() + d->szName + "\\");
                    w->tree[w->folders.back()] = TREE_FOLDER;
                } else if (kind == FMENUM_LEAVE && w->folders.size() > 1) {
                    w->folders.pop_back();
                } else if (kind == FMENUM_FILE && d != nullptr) {
                    std::string bytes(d->nSize, '\0');
                    uint32_t got = 0;
                    int id = w->fm->OpenFileByFindData(d);
                    if (id == -1 ||
                        (!bytes.empty() && (!w->fm->ReadFile(id, bytes.data(), d->nSize, &got) || got != d->nSize)))
                        bytes = "<short>";
                    if (id != -1)
                        w->fm->CloseFile(id);
                    w->tree[w->folders.back() + d->szName] = bytes;
                }
            },
            "*.*", &walk);
        return walk.tree;
    }
    // After a change that stopped part-way: each entry of got holds the
    // bytes it had before or those the change gives it.
    static void ExpectEachOldOrNew(const std::map<std::string, std::string>& got,
                                   const std::map<std::string, std::string>& before,
                                   const std::map<std::string, std::string>& after)
    {
        for (const auto& [path, bytes] : got) {
            auto old = before.find(path);
            auto fresh = after.find(path);
            EXPECT_TRUE((old != before.end() && old->second == bytes) ||
                        (fresh != after.end() && fresh->second == bytes))
                << path << " " << bytes.size() << " bytes";
        }
    }

    std::unique_ptr<ScratchDir> m_scratch;
    std::filesystem::path m_dir;
    std::vector<IFileManager*> m_objects;
};

// The real tavu-tool pack, run as a modder runs it (skipped where it is not
// built).
class PackToolRun : public PackTest {
protected:
    void SetUp() override
    {
        PackTest::SetUp();
        m_tool = std::string(TAVU_BIN_DIR) + "/tavu-tool";
        if (!std::filesystem::exists(m_tool))
            GTEST_SKIP() << "tavu-tool is not built";
    }
    // Runs "tavu-tool pack ARGS"; the exit code, with stdout and stderr kept.
    int Run(const std::string& args)
    {
        std::string cmd = "'" + m_tool + "' pack " + args + " >'" + Path("stdout") + "' 2>'" + Path("stderr") + "'";
        int rc = std::system(cmd.c_str());
        m_out = ReadHostFile(Path("stdout"));
        m_err = ReadHostFile(Path("stderr"));
        // The shell's status: the exit code in the second byte, a signal in the first.
        return (rc & 0x7F) == 0 ? (rc >> 8) & 0xFF : -1;
    }
    std::string Q(const std::string& name) { return "'" + Path(name) + "'"; }
    bool Has(const std::string& text) const { return m_err.find(text) != std::string::npos; }

    std::string m_tool, m_out, m_err;
};
