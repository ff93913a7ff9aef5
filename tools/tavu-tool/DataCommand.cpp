// tavu-tool data OUTDIR: generates the complete data set by our own code:
// OUTDIR/res/Tavu.pk2 and OUTDIR/res/music.pk2, written through the
// pack-file library (loaded at run time from the tool's own folder, as the
// game does), and the plain files beside them.  Every registered data-set
// module runs in order.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "ToolCommand.h"
#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "platform/HostPath.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "tools/lib/DataSetModule.h"

namespace fs = std::filesystem;

namespace {

const char USAGE[] =
    "usage: tavu-tool data OUTDIR [--only NAME[,NAME...]] [--list]\n"
    "Generates the game's data set into OUTDIR: res/Tavu.pk2, res/music.pk2 and\n"
    "the plain files, one module per kind of file.  --list names the modules;\n"
    "--only runs just the named ones (the packs are still made afresh).\n";

std::string g_lastReport;

int Callback(int kind, const char* text, const char*)
{
    if (kind == FMCB_ERROR || kind == FMCB_USAGE) {
        g_lastReport = text != nullptr ? text : "";
        return 1;  // no box: the tool reports the failure itself
    }
    return 0;
}

class CPackDataSetWriter final : public DataSetWriter {
public:
    CPackDataSetWriter(IFileManager* main, IFileManager* music, std::string outDir)
        : m_main(main), m_music(music), m_outDir(std::move(outDir))
    {
    }
    bool AddMain(const std::string& packPath, const std::vector<uint8_t>& bytes) override
    {
        return Add(m_main, packPath, bytes);
    }
    bool AddMusic(const std::string& packPath, const std::vector<uint8_t>& bytes) override
    {
        return Add(m_music, packPath, bytes);
    }
    bool AddDiskFile(const std::string& relPath, const std::vector<uint8_t>& bytes) override
    {
        fs::path p = fs::path(m_outDir) / plat::HostPath::ToHost(relPath);
        std::error_code ec;
        fs::create_directories(p.parent_path(), ec);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "data: cannot write %s\n", p.string().c_str());
            return false;
        }
        ++m_files;
        return true;
    }
    std::string OutDir() const override { return m_outDir; }
    std::string TempDir() override
    {
        if (m_temp.empty()) {
            std::error_code ec;
            fs::path p = fs::path(m_outDir) / ".data-tmp";
            fs::create_directories(p, ec);
            m_temp = p.string() + "/";
        }
        return m_temp;
    }
    ~CPackDataSetWriter() override
    {
        if (!m_temp.empty()) {
            std::error_code ec;
            fs::remove_all(m_temp, ec);
        }
    }
    int Files() const { return m_files; }

private:
    bool Add(IFileManager* pack, const std::string& path, const std::vector<uint8_t>& bytes)
    {
        g_lastReport.clear();
        pack->SetRootDirectory();
        int id = pack->CreateWriteFile(path.c_str(), static_cast<uint32_t>(bytes.size()));
        if (id == -1 || id == 0) {
            std::fprintf(stderr, "data: cannot create %s in the pack: %s\n", path.c_str(), g_lastReport.c_str());
            return false;
        }
        uint32_t written = 0;
        bool ok = bytes.empty() || (pack->WriteFile(id, bytes.data(), static_cast<uint32_t>(bytes.size()), &written) &&
                                    written == bytes.size());
        pack->CloseFile(id);
        if (!ok) {
            std::fprintf(stderr, "data: cannot write %s in the pack: %s\n", path.c_str(), g_lastReport.c_str());
            return false;
        }
        ++m_files;
        return true;
    }
    IFileManager* m_main;
    IFileManager* m_music;
    std::string m_outDir;
    std::string m_temp;
    int m_files = 0;
};

bool Selected(const std::vector<std::string>& only, const char* name)
{
    if (only.empty())
        return true;
    for (const std::string& n : only)
        if (n == name)
            return true;
    return false;
}

int Run(int argc, char** argv)
{
    std::string outDir;
    std::vector<std::string> only;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (a == "--list") {
            for (const DataSetModule* m = DataSetModule::First(); m != nullptr; m = m->Next())
                std::printf("%-12s order %d\n", m->name, m->order);
            return 0;
        }
        if (a == "--only" && i + 1 < argc) {
            std::string list = argv[++i];
            std::size_t start = 0;
            while (start <= list.size()) {
                std::size_t comma = list.find(',', start);
                std::string n = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!n.empty())
                    only.push_back(n);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        } else if (outDir.empty() && a.rfind("--", 0) != 0) {
            outDir = a;
        } else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // A name no module has is a typing error, found before any pack is made.
    for (const std::string& n : only) {
        bool known = false;
        for (const DataSetModule* m = DataSetModule::First(); m != nullptr && !known; m = m->Next())
            known = n == m->name;
        if (!known) {
            std::fprintf(stderr, "data: no module '%s' ('tavu-tool data --list' names them)\n", n.c_str());
            return 2;
        }
    }
    plat::Platform::Force(plat::Backend::Headless);
    // The same data set, byte for byte, on every run: the packs' entry
    // times come from a fixed clock (2000-01-01) unless one is given.
    plat::Settings::SetDefault("SOURCE_DATE_EPOCH", "946684800");
    std::error_code ec;
    fs::create_directories(fs::path(outDir) / "res", ec);
    if (ec) {
        std::fprintf(stderr, "data: cannot make %s/res: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string dir = fs::absolute(outDir, ec).string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';

    CFileManagerLoader loader;
    if (!loader.Load()) {
        std::fprintf(stderr, "data: %s\n", loader.Error().c_str());
        return 1;
    }
    IFileManager* main = loader.Create(FM_TYPE_PACK);
    IFileManager* music = loader.Create(FM_TYPE_PACK);
    auto release = [&]() {
        if (main != nullptr) {
            main->Close();
            loader.ReleaseObject(main);
        }
        if (music != nullptr) {
            music->Close();
            loader.ReleaseObject(music);
        }
        main = music = nullptr;
    };
    if (main == nullptr || music == nullptr) {
        std::fprintf(stderr, "data: the pack library made no pack object\n");
        release();
        return 1;
    }
    main->SetCallback(&Callback);
    music->SetCallback(&Callback);
    std::string mainPath = dir + "res/Tavu.pk2", musicPath = dir + "res/music.pk2";
    if (!main->Create(mainPath.c_str(), 0) || !music->Create(musicPath.c_str(), 0)) {
        std::fprintf(stderr, "data: cannot create the packs in %sres: %s\n", dir.c_str(), g_lastReport.c_str());
        release();
        return 1;
    }
    int result = 0;
    {
        CPackDataSetWriter writer(main, music, dir);
        for (const DataSetModule* m = DataSetModule::First(); m != nullptr; m = m->Next()) {
            if (!Selected(only, m->name))
                continue;
            int before = writer.Files();
            if (!m->build(writer)) {
                std::fprintf(stderr, "data: module '%s' failed\n", m->name);
                result = 1;
                break;
            }
            std::printf("data: %-12s %d files\n", m->name, writer.Files() - before);
        }
    }
    release();
    return result;
}

}  // namespace

static ToolCommand s_data{"data", "generate the complete data set (packs and files) into a folder", &Run};
