// tavu-tool data OUTDIR: generates the complete data set by our own code:
// OUTDIR/res/Tavu.pk2 and OUTDIR/res/music.pk2, written through the
// pack-file library (loaded at run time from the tool's own folder, as the
// game does), and the plain files beside them.  Every registered data-set
// module runs in order; --only runs some of them, and then the packs already
// in OUTDIR keep every entry the chosen modules do not make.
//
// A data set already in OUTDIR stays as it is until the new one is whole:
// each pack and plain file is made in a folder ".tavu-data-new" beside its
// final place, and all of them are moved into place together at the end.  A
// module that fails, Ctrl-C or SIGTERM leaves the old set byte for byte as
// it was and removes what was made; what a killed run left behind goes at
// the start of the next run.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ToolArgs.h"
#include "ToolCommand.h"
#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "platform/dialog/Platform.h"
#include "platform/host/FileReplace.h"
#include "platform/host/HostFile.h"
#include "platform/host/HostPath.h"
#include "platform/host/InstanceLock.h"
#include "platform/host/Settings.h"
#include "platform/host/TerminationSignal.h"
#include "tools/lib/dataset-texts/DataSetModule.h"

namespace fs = std::filesystem;

namespace {

const char USAGE[] =
    "usage: tavu-tool data OUTDIR [--only NAME[,NAME...]]\n"
    "       tavu-tool data --list\n"
    "Generates the game's data set into OUTDIR: res/Tavu.pk2, res/music.pk2 and\n"
    "the plain files, one module per kind of file.  --list names the modules;\n"
    "--only runs just the named ones: their files replace those of the same\n"
    "names, and the packs already in OUTDIR keep all their other entries.  The\n"
    "files of OUTDIR are replaced only once all the new ones are complete.\n";

// The folder, beside each final place, where a run makes its files.
constexpr const char kStageFolder[] = ".tavu-data-new";

std::string g_lastReport;
std::string g_reason;  // the system's reason given with the last report

int Callback(int kind, const char* text, const char*)
{
    if (kind == FMCB_REASON) {
        g_reason = text != nullptr ? text : "";
        return 0;
    }
    if (kind == FMCB_ERROR || kind == FMCB_USAGE) {
        g_lastReport = text != nullptr ? text : "";
        return 1;  // no box: the tool reports the failure itself
    }
    return 0;
}

// The library's last report with its reason.
std::string LastReport() { return g_lastReport + (g_reason.empty() ? "" : " (" + g_reason + ")"); }

// The files of one run, made beside their final places and put in place
// together.  The termination clean-up runs on another thread: the mutex
// keeps it from taking the folders away while one is being made or the
// files are being put in place.
class CStagedFiles {
public:
    // Makes OUTDIR (and folders above it) when missing, holds OUTDIR for
    // this run alone and removes what an earlier, killed run left.
    bool Begin(const std::string& outDir, std::string* error)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_outDir = outDir;
        if (!MakeFolders(outDir, error))
            return false;
        if (!m_lock.AcquireFolder(outDir)) {
            *error = m_lock.AlreadyExists() ? "another 'tavu-tool data' is writing there" : m_lock.Error();
            return false;
        }
        RemoveLeftovers();
        m_active = true;
        return true;
    }
    // Where the file of relPath ("res\\Tavu.pk2") is made: the stage folder
    // beside its final place, made here.  "" once the run is given up.
    std::string Prepare(const std::string& relPath, std::string* error)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        if (!m_active) {
            *error = "the run was given up";
            return "";
        }
        const fs::path final = fs::path(m_outDir) / plat::HostPath::ToHost(relPath);
        const std::string folder = final.parent_path().string() + "/";
        const std::string stage = folder + kStageFolder + "/";
        if (!MakeFolders(stage, error))
            return "";
        m_stageFolders.insert(stage);
        const std::string staged = stage + final.filename().string();
        m_moves[final.string()] = staged;
        return staged;
    }
    // A scratch folder for the modules' intermediate files, removed with
    // the stage (false when it cannot be made: its files then fail).
    bool Scratch(std::string* path, std::string* error)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        *path = m_outDir + kStageFolder + "/.tmp/";
        if (!m_active) {
            *error = "the run was given up";
            return false;
        }
        m_stageFolders.insert(m_outDir + kStageFolder + "/");
        return MakeFolders(*path, error);
    }
    // Every file made moves to its final place, all of them or none.
    bool PutInPlace(std::string* error)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        if (!m_active) {
            *error = "the run was given up";
            return false;
        }
        std::vector<std::pair<std::string, std::string>> moves;
        for (const auto& [final, staged] : m_moves)
            moves.emplace_back(staged, final);
        return plat::FileReplace::PutInPlace(moves, error);
    }
    // The stage folders go (after a success they hold the old files), and
    // after a failure the folders this run made, when empty.
    void End(bool succeeded)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        RemoveMade(succeeded);
        m_active = false;
        m_lock.Release();
    }
    // From the termination clean-up: nothing more is made, and what was
    // made goes.
    void Abandon()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        if (m_active)
            RemoveMade(false);
        m_active = false;
    }

private:
    // Makes each missing folder of path, remembering the ones made.
    bool MakeFolders(const std::string& path, std::string* error)
    {
        fs::path at;
        for (const fs::path& part : fs::path(path)) {
            at /= part;
            if (part.empty())
                continue;
            std::error_code ec;
            if (fs::create_directory(at, ec))
                m_made.push_back(at.string());
            else if (ec) {
                *error = "cannot make " + at.string() + ": " + ec.message();
                return false;
            }
        }
        return true;
    }
    // Removes a folder with everything in it.  At a termination the modules'
    // threads still run: one may make a file in the folder while it is being
    // emptied, which then stays.  So it is emptied again until it is gone;
    // once it is, nothing more can be made in it.
    static void RemoveTree(const std::string& path)
    {
        std::error_code ec;
        for (int attempt = 0; attempt < 200; ++attempt) {
            fs::remove_all(path, ec);
            if (!fs::exists(fs::symlink_status(path, ec)))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void RemoveMade(bool succeeded)
    {
        std::error_code ec;
        for (const std::string& stage : m_stageFolders)
            RemoveTree(stage);
        m_stageFolders.clear();
        if (!succeeded)
            for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
                fs::remove(*it, ec);  // only when empty
        m_made.clear();
        m_moves.clear();
    }
    // The stage folders in OUTDIR and the folders below it, two levels down
    // (links not followed), and the scratch folder older versions kept in
    // OUTDIR.
    void RemoveLeftovers()
    {
        std::error_code ec;
        fs::remove_all(fs::path(m_outDir) / ".data-tmp", ec);
        std::vector<fs::path> found;
        for (fs::recursive_directory_iterator it(m_outDir, ec), end; !ec && it != end; it.increment(ec)) {
            if (it.depth() >= 2)
                it.disable_recursion_pending();
            if (!it->is_directory(ec) || it->is_symlink(ec))
                continue;
            if (it->path().filename() == kStageFolder) {
                found.push_back(it->path());
                it.disable_recursion_pending();
            }
        }
        for (const fs::path& p : found)
            fs::remove_all(p, ec);
    }

    std::mutex m_mutex;
    bool m_active = false;
    std::string m_outDir;
    plat::InstanceLock m_lock;
    std::set<std::string> m_stageFolders;
    std::map<std::string, std::string> m_moves;  // final path -> staged path
    std::vector<std::string> m_made;
};

CStagedFiles g_staged;

void AbandonStage() { g_staged.Abandon(); }

// One of the two packs a run writes.  A whole run makes it afresh, and so
// does a run of some modules where OUTDIR has none yet.  A run of some
// modules over a pack in place works on a copy of it, made beside it when a
// module first writes into it, so its other entries stay; a pack none of
// those modules writes into is left as it is.
class CStagedPack {
public:
    CStagedPack(IFileManager* pack, const char* relPath, std::string outDir)
        : m_pack(pack), m_relPath(relPath), m_outDir(std::move(outDir))
    {
    }
    // A whole run, or no such pack in OUTDIR: the pack is made afresh now.
    // Otherwise it is opened when first written.
    bool Begin(bool keepOld, std::string* error)
    {
        std::error_code ec;
        m_keepOld = keepOld && fs::exists(fs::symlink_status(Final(), ec));
        return m_keepOld || Ready(error);
    }
    // The pack, opened for writing ("" in *error when it is), or null.
    IFileManager* Ready(std::string* error)
    {
        if (m_ready)
            return m_pack;
        const std::string staged = g_staged.Prepare(m_relPath, error);
        if (staged.empty())
            return nullptr;
        g_lastReport.clear();
        g_reason.clear();
        if (!m_keepOld) {
            if (!m_pack->Create(staged.c_str(), 0)) {
                *error = "cannot create " + Final() + ": " + LastReport();
                return nullptr;
            }
        } else {
            std::error_code ec;
            if (!fs::copy_file(Final(), staged, fs::copy_options::overwrite_existing, ec)) {
                *error = "cannot copy " + Final() + " to keep its other entries: " + ec.message();
                return nullptr;
            }
            if (!m_pack->Open(staged.c_str(), 0, 1)) {
                *error = "cannot open " + Final() + " to keep its other entries: " + LastReport() +
                         " (without --only the whole data set is made afresh)";
                return nullptr;
            }
        }
        m_ready = true;
        return m_pack;
    }

private:
    std::string Final() const { return (fs::path(m_outDir) / plat::HostPath::ToHost(m_relPath)).string(); }

    IFileManager* m_pack;
    const char* m_relPath;
    std::string m_outDir;
    bool m_keepOld = false;
    bool m_ready = false;
};

class CPackDataSetWriter final : public DataSetWriter {
public:
    CPackDataSetWriter(CStagedPack* main, CStagedPack* music, std::string outDir)
        : m_main(main), m_music(music), m_outDir(std::move(outDir))
    {
    }
    bool AddMain(const std::string& packPath, const std::vector<uint8_t>& bytes) override
    {
        return Add(*m_main, packPath, bytes);
    }
    bool AddMusic(const std::string& packPath, const std::vector<uint8_t>& bytes) override
    {
        return Add(*m_music, packPath, bytes);
    }
    bool AddDiskFile(const std::string& relPath, const std::vector<uint8_t>& bytes) override
    {
        std::string error;
        const std::string path = g_staged.Prepare(relPath, &error);
        plat::HostFile out;
        const bool ok = !path.empty() && out.Open(path, plat::HostFile::Mode::Create) && out.Truncate(0) &&
                        (bytes.empty() || out.WriteAt(0, bytes.data(), bytes.size()) == bytes.size());
        if (!ok) {
            std::fprintf(stderr, "data: cannot write %s: %s\n", plat::HostPath::ToHost(relPath).c_str(),
                         path.empty() ? error.c_str() : out.LastError().c_str());
            return false;
        }
        ++m_files;
        return true;
    }
    std::string OutDir() const override { return m_outDir; }
    std::string TempDir() override
    {
        std::string error;
        if (m_temp.empty() && !g_staged.Scratch(&m_temp, &error))
            std::fprintf(stderr, "data: %s\n", error.c_str());
        return m_temp;
    }
    int Files() const { return m_files; }

private:
    bool Add(CStagedPack& target, const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::string error;
        IFileManager* pack = target.Ready(&error);
        if (pack == nullptr) {
            std::fprintf(stderr, "data: %s\n", error.c_str());
            return false;
        }
        g_lastReport.clear();
        g_reason.clear();
        pack->SetRootDirectory();
        int id = pack->CreateWriteFile(path.c_str(), static_cast<uint32_t>(bytes.size()));
        if (id == -1 || id == 0) {
            std::fprintf(stderr, "data: cannot create %s in the pack: %s\n", path.c_str(), LastReport().c_str());
            return false;
        }
        uint32_t written = 0;
        bool ok = bytes.empty() || (pack->WriteFile(id, bytes.data(), static_cast<uint32_t>(bytes.size()), &written) &&
                                    written == bytes.size());
        ok = pack->CloseFile(id) && ok;
        if (!ok) {
            std::fprintf(stderr, "data: cannot write %s in the pack: %s\n", path.c_str(), LastReport().c_str());
            return false;
        }
        ++m_files;
        return true;
    }
    CStagedPack* m_main;
    CStagedPack* m_music;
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

// Makes the packs and the plain files in the stage, then puts them in place.
int Generate(const std::string& dir, const std::vector<std::string>& only)
{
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
    std::string error;
    CStagedPack mainPack(main, "res\\Tavu.pk2", dir), musicPack(music, "res\\music.pk2", dir);
    if (!mainPack.Begin(!only.empty(), &error) || !musicPack.Begin(!only.empty(), &error)) {
        std::fprintf(stderr, "data: %s\n", error.c_str());
        release();
        return 1;
    }
    int result = 0;
    {
        CPackDataSetWriter writer(&mainPack, &musicPack, dir);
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
            std::fflush(stdout);
        }
    }
    release();
    if (result == 0 && !g_staged.PutInPlace(&error)) {
        std::fprintf(stderr, "data: cannot put the new files in place: %s\n", error.c_str());
        result = 1;
    }
    return result;
}

int Run(int argc, char** argv)
{
    std::vector<std::string> only;
    std::string onlyList;
    bool list = false;
    CToolArgs args("tavu-tool data", USAGE);
    args.Text("--only", &onlyList);
    args.Flag("--list", &list);
    if (const int rc = args.Parse(argc, argv); rc >= 0)
        return rc;
    if (list) {
        // --list names the modules and does nothing more: a folder or
        // --only beside it would be ignored without a word.
        if (!args.Words().empty() || args.Given("--only"))
            return args.UsageError("--list stands alone");
        for (const DataSetModule* m = DataSetModule::First(); m != nullptr; m = m->Next())
            std::printf("%-12s order %d\n", m->name, m->order);
        return 0;
    }
    if (args.Words().size() != 1)
        return args.UsageError(args.Words().empty() ? "OUTDIR is missing" : "one folder only");
    const std::string outDir = args.Words()[0];
    // --only takes one list of names with nothing empty between its commas.
    for (std::size_t start = 0; args.Given("--only") && start <= onlyList.size();) {
        const std::size_t comma = onlyList.find(',', start);
        const std::string n = onlyList.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (n.empty())
            return args.UsageError("--only wants module names between its commas, not '" + onlyList + "'");
        only.push_back(n);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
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
    std::string dir = fs::absolute(outDir, ec).lexically_normal().string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    std::string error;
    if (!g_staged.Begin(dir, &error)) {
        std::fprintf(stderr, "data: %s: %s\n", outDir.c_str(), error.c_str());
        g_staged.End(false);
        return 1;
    }
    // From here on a signal takes away what this run made.
    plat::TerminationSignal::Install(&AbandonStage, 0, "tavu-tool");
    const int result = Generate(dir, only);
    g_staged.End(result == 0);
    plat::TerminationSignal::Install(nullptr, 0, "tavu-tool");
    if (result != 0)
        std::fprintf(stderr, "data: nothing in %s was changed\n", outDir.c_str());
    return result;
}

}  // namespace

static ToolCommand s_data{"data", "generate the complete data set (packs and files) into a folder", &Run};
