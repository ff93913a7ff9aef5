// tavu-tool pack: create, list and change .pk2 packs through the pack-file
// library, loaded at run time from the tool's own folder as the game does.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ToolArgs.h"
#include "ToolCommand.h"
#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "platform/host/FileReplace.h"
#include "platform/host/HostFile.h"
#include "platform/host/ProcessExit.h"
#include "platform/host/TerminationSignal.h"
#include "platform/host/TextCodec.h"

namespace fs = std::filesystem;

namespace {

const char USAGE[] =
    "usage: tavu-tool pack create [--force] PACK\n"
    "       tavu-tool pack list PACK [FOLDER]\n"
    "       tavu-tool pack add PACK DISKPATH [PACKPATH]\n"
    "       tavu-tool pack extract [--force] PACK [PACKPATH] DIR\n"
    "       tavu-tool pack cat PACK PACKPATH\n"
    "       tavu-tool pack rm PACK PACKPATH\n"
    "       tavu-tool pack mkdir PACK PACKPATH\n"
    "Pack paths take \\ or / between names; they start at the pack's root.\n"
    "add copies a disk file or folder to PACKPATH (default: its own name in the\n"
    "root), making missing folders, replacing files and merging folders.\n"
    "create replaces an existing pack, but another file only with --force;\n"
    "extract writes over files in DIR only with --force.\n";

// What the library reported (its boxes are kept away): the last report
// explains a failure; after a success every report is shown as a warning.
std::string g_lastReport;
std::vector<std::string> g_reports;
// Each report with the system's reason given just before it, if any, and
// the file being copied when it came (its folder and name as the library
// gave them; empty outside a copy).
// How the library's report of a failed read of a pack file begins.
constexpr const char kReadFailedText[] = "파일읽기 실패!";
struct SExplained {
    std::string text, why, folder, file, within;
};
std::vector<SExplained> g_explained;
std::string g_progressFolder;
// The entry of the pack a command is copying out (its pack path), for a
// report that names nothing.
std::string g_within;
std::string g_firstError;  // the first FMCB_ERROR report: the command failed
// The system's reason the library gave with its last report (FMCB_REASON),
// and whether it was another open holding the pack.
std::string g_reason;
std::string g_pendingReason;
bool g_busy = false;
bool g_progress = false;
std::string g_progressFile;
int g_progressStep = -1;

// While an extraction runs, a termination (Ctrl-C, SIGTERM) is taken up
// where the library calls back, before each file and after each piece of
// one: the file being written under its temporary name is removed, and the
// tool ends then, with 130 or 143.  (The library writes the files: the
// termination's clean-up on another thread could remove one while the
// library goes on to make the next.)
bool g_extracting = false;

void EndIfAsked()
{
    const int sig = plat::TerminationSignal::Requested();
    if (!g_extracting || sig == 0)
        return;
    plat::FileReplace::RemoveOpenTemporaries();
    std::fprintf(stderr, "tavu-tool: ended by signal %d\n", sig);
    plat::ProcessExit::Now(plat::TerminationSignal::ExitCode());
}

// The extraction's span: the watcher waits (a grace) for the calls back to
// end the tool, and stops waiting again after it.
class CExtracting {
public:
    CExtracting()
    {
        plat::TerminationSignal::Install(nullptr, 2000, "tavu-tool");
        g_extracting = true;
    }
    ~CExtracting()
    {
        EndIfAsked();
        g_extracting = false;
        plat::TerminationSignal::Install(nullptr, 0, "tavu-tool");
    }
    CExtracting(const CExtracting&) = delete;
    CExtracting& operator=(const CExtracting&) = delete;
};

int Callback(int kind, const char* text, const char* expr)
{
    EndIfAsked();
    switch (kind) {
    case FMCB_ERROR:
    case FMCB_USAGE:
        g_lastReport = text != nullptr ? text : "";
        g_reports.push_back(g_lastReport);
        g_explained.push_back(
            {g_lastReport, std::exchange(g_pendingReason, std::string()), g_progressFolder, g_progressFile, g_within});
        if (kind == FMCB_ERROR && g_firstError.empty())
            g_firstError = g_lastReport.empty() ? "error" : g_lastReport;
        return 1;
    case FMCB_REASON:
        g_reason = text != nullptr ? text : "";
        g_pendingReason = g_reason;
        g_busy = expr != nullptr && std::strcmp(expr, "busy") == 0;
        return 0;
    case FMCB_FOLDER:
        g_progressFolder = text != nullptr ? text : "";
        g_progressFile.clear();
        return 0;
    case FMCB_FILE:
        g_progressFile = text != nullptr ? text : "";
        g_progressStep = -1;
        return 0;
    case FMCB_PROGRESS:
        if (g_progress) {
            int step = FMCB_PERMILLE(text) / 250;  // 0, 25, 50, 75, 100 %
            if (step != g_progressStep) {
                g_progressStep = step;
                std::fprintf(stderr, "pack: %s %d%%\n", g_progressFile.c_str(), step * 25);
            }
        }
        return 0;
    default:
        return 0;
    }
}

int Fail(const std::string& what)
{
    std::string line = "tavu-tool pack: " + what;
    if (!g_lastReport.empty())
        line += ": " + g_lastReport;
    if (!g_reason.empty())
        line += " (" + g_reason + ")";
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
}

// Names in a pack are CP949 (the game's Korean names); the terminal speaks
// UTF-8.  Names are shown as UTF-8 and taken as UTF-8.  A control byte in
// a name (a newline would make one entry look like two) is shown as \xHH.
std::string Shown(const std::string& packName) { return plat::TextCodec::Cp949ToShown(packName); }
std::string ShownTyped(const std::string& typed) { return plat::TextCodec::ToShown(typed, plat::TextEncoding::Utf8); }

// The longest name the library writes into an entry, in bytes.
constexpr std::size_t kPackNameMax = 87;

std::string Taken(const std::string& typed)
{
    std::string out;
    if (plat::TextCodec::NameToCp949(typed, &out))
        return out;
    return typed;  // refused before the pack is opened (CheckPackPath)
}

// The names of a path, "a/b\c" -> {a, b, c}, empty ones left out.
std::vector<std::string> PathParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path + "\\") {
        if (c != '/' && c != '\\') {
            cur += c;
        } else if (!cur.empty()) {
            parts.push_back(cur);
            cur.clear();
        }
    }
    return parts;
}

// "Z:", in any case: the root of a pack path.
bool IsRootPart(const std::string& part)
{
    return part.size() == 2 && (part[0] == 'Z' || part[0] == 'z') && part[1] == ':';
}

// Whether a pack path typed (UTF-8) has a CP949 form and each of its names
// fits an entry; *why names the path and what it lacks.
bool CheckPackPath(const std::string& typed, std::string* why)
{
    std::string stored, problem;
    if (!plat::TextCodec::NameToCp949(typed, &stored, &problem)) {
        *why = "the pack cannot hold the name " + ShownTyped(typed) + ": " + problem;
        return false;
    }
    for (const std::string& name : PathParts(stored)) {
        if (name.size() > kPackNameMax) {
            *why = "the name " + plat::TextCodec::Cp949ToShown(name, 32) + " is " + std::to_string(name.size()) +
                   " bytes long in the pack; a name holds at most " + std::to_string(kPackNameMax);
            if (name.size() != stored.size())
                *why += " (in " + ShownTyped(typed) + ")";
            return false;
        }
    }
    return true;
}

// The names a typed path leads through; a leading "Z:" is the root.
std::vector<std::string> SplitPackPath(const std::string& raw)
{
    std::vector<std::string> names;
    for (const std::string& part : PathParts(Taken(raw)))
        if (!(names.empty() && IsRootPart(part)))
            names.push_back(part);
    return names;
}

// "Z:" (any case) names the root wherever it stands in a path the library
// walks: inside a path it would lead a write (or the folder an extraction
// copies from) to the root's entries, and a folder of that name could never
// be reached.  Commands that write, and extract, refuse it there (a leading
// "Z:" is the root the path starts at).  True, with the failure said (and
// `unchanged`, what stays as it was), when the path holds one.
bool RefusedRootInside(const std::string& raw, const char* unchanged)
{
    const std::vector<std::string> parts = PathParts(raw);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (IsRootPart(parts[i])) {
            g_lastReport.clear();
            Fail(raw + ": \"Z:\" names the root of the pack and may only start a pack path; " + unchanged);
            return true;
        }
    }
    return false;
}

std::string JoinPack(const std::vector<std::string>& names, std::size_t count)
{
    std::string out = "Z:\\";
    for (std::size_t i = 0; i < count && i < names.size(); ++i)
        out += names[i] + "\\";
    return out;
}

bool SameName(const char* a, const std::string& b)
{
    std::size_t n = std::strlen(a);
    if (n != b.size())
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The entry of exactly this name in the current folder (letters without
// case), never another one the name would match as a pattern.
bool FindExact(IFileManager* fm, const std::string& name, SPackFindData* out)
{
    SPackFindData d{};
    SPackFind f = fm->FindFirstFile(name.c_str(), &d);
    bool found = false;
    while (f.bFound) {
        if (SameName(d.szName, name)) {
            *out = d;
            found = true;
            break;
        }
        if (!fm->FindNextFile(&f, &d))
            break;
    }
    fm->FindClose(&f);
    return found;
}

// Walks from the root into the folders of names[0..count), making the
// missing ones when make is set.
bool EnterFolders(IFileManager* fm, const std::vector<std::string>& names, std::size_t count, bool make)
{
    if (!fm->SetRootDirectory())
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        SPackFindData d{};
        if (!FindExact(fm, names[i], &d)) {
            if (!make) {
                g_lastReport = "no folder " + names[i];
                return false;
            }
            if (!fm->CreateDirectory(names[i].c_str()) || !FindExact(fm, names[i], &d))
                return false;
        }
        if (d.byType != PACK_OBJ_FOLDER) {
            g_lastReport = names[i] + " is a file";
            return false;
        }
        if (!fm->SetCurrentFolderPosition(d.n64Position))
            return false;
    }
    return true;
}

struct SListState {
    std::string prefix;               // the folders walked into, each with "\\"
    std::vector<std::size_t> starts;  // where each one's part begins
    long count = 0;
};

void ListEntry(int kind, const SPackFindData* d, void* user)
{
    auto* s = static_cast<SListState*>(user);
    if (kind == FMENUM_ENTER && d != nullptr) {
        std::printf("d %10u %s%s\\\n", 0u, Shown(s->prefix).c_str(), Shown(d->szName).c_str());
        s->starts.push_back(s->prefix.size());
        s->prefix += std::string(d->szName) + "\\";
        ++s->count;
    } else if (kind == FMENUM_LEAVE) {
        if (!s->starts.empty()) {
            s->prefix.resize(s->starts.back());
            s->starts.pop_back();
        }
    } else if (kind == FMENUM_FILE && d != nullptr) {
        std::printf("f %10u %s%s\n", d->nSize, Shown(s->prefix).c_str(), Shown(d->szName).c_str());
        ++s->count;
    }
}

int List(IFileManager* fm, const std::string& folder)
{
    std::vector<std::string> names = SplitPackPath(folder);
    if (!EnterFolders(fm, names, names.size(), false))
        return Fail("cannot list " + folder);
    SListState state;
    const bool whole = fm->EnumerateAll(&ListEntry, "*.*", &state) != 0;
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        g_lastReport.clear();
        g_reason = errno != 0 ? std::strerror(errno) : "a write failed";
        return Fail("cannot write the list");
    }
    // The first damage the walk met is what the pack lacks.
    if (!whole && !g_firstError.empty())
        g_lastReport = g_firstError;
    return whole ? 0 : Fail("cannot list all of the pack");
}

uint64_t DiskSize(const fs::path& p)
{
    std::error_code ec;
    if (fs::is_regular_file(p, ec))
        return fs::file_size(p, ec);
    uint64_t total = 0;
    for (fs::recursive_directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            total += it->file_size(ec);
    return total;
}

// Copies one disk file to a pack path by hand (a new name).
bool CopyFileIn(IFileManager* fm, const fs::path& disk, const std::string& packPath)
{
    std::error_code ec;
    uint64_t size = fs::file_size(disk, ec);
    if (ec || size > 0xFFFFFFFFull) {
        g_lastReport = ec ? ec.message() : "files of 4 GiB or more do not fit a pack";
        return false;
    }
    std::FILE* in = std::fopen(disk.c_str(), "rb");
    if (in == nullptr) {
        g_lastReport = "cannot read " + disk.string();
        return false;
    }
    int id = fm->CreateWriteFile(packPath.c_str(), static_cast<uint32_t>(size));
    if (id <= 0) {
        std::fclose(in);
        return false;
    }
    std::vector<char> buf(1 << 16);
    uint64_t done = 0;
    bool ok = true;
    for (;;) {
        std::size_t got = std::fread(buf.data(), 1, buf.size(), in);
        if (got == 0)
            break;
        uint32_t put = 0;
        if (!fm->WriteFile(id, buf.data(), static_cast<uint32_t>(got), &put) || put != got) {
            ok = false;
            break;
        }
        done += got;
        if (g_progress && size > 0)
            Callback(FMCB_PROGRESS, reinterpret_cast<const char*>(static_cast<intptr_t>(done * 1000 / size)), "");
    }
    ok = ok && !std::ferror(in) && done == size;
    std::fclose(in);
    if (!ok)
        fm->WriteFile(id, nullptr, 0, nullptr);  // given up: a replaced file keeps its old content
    return fm->CloseFile(id) && ok;
}

// An extraction or a folder's import that did not finish names the first
// thing that failed (a file that could not be written, with the system's
// reason; a name the pack cannot hold) rather than the last, and counts the
// others.
int FirstFailure(const std::string& what, std::size_t firstReport)
{
    if (firstReport < g_explained.size()) {
        const std::size_t more = g_explained.size() - firstReport - 1;
        const SExplained& first = g_explained[firstReport];
        g_lastReport = first.text + (first.why.empty() ? "" : " (" + first.why + ")");
        // The library's report of a read that failed (damaged data) does not
        // say which file: the one being copied then.
        // Another report that names nothing (a folder entry that cannot be
        // entered) is said with the entry being copied out.
        if (!first.file.empty() && first.text.rfind(kReadFailedText, 0) == 0)
            g_lastReport = Shown(first.folder + first.file) + ": " + g_lastReport;
        else if (!first.within.empty() && first.text.rfind('(', 0) != 0)
            g_lastReport = "in " + Shown(first.within) + ": " + g_lastReport;
        if (more > 0)
            g_lastReport += "; " + std::to_string(more) + " more failed";
        g_reason.clear();
    }
    return Fail(what);
}

// The pack path add puts DISKPATH at: PACKPATH, its own name in the root
// without one, or its own name inside PACKPATH when that ends with a
// separator (a folder: "docs\\" puts note.txt at docs\\note.txt).
std::string AddedPackPath(const std::string& diskArg, const std::string& packArg)
{
    fs::path disk = fs::path(diskArg).lexically_normal();
    if (disk.filename().empty())
        disk = disk.parent_path();
    if (packArg.empty())
        return disk.filename().string();
    if (packArg.back() == '/' || packArg.back() == '\\')
        return packArg + disk.filename().string();
    return packArg;
}

int AddEntries(IFileManager* fm, const std::string& diskArg, const std::string& packArg)
{
    fs::path disk = fs::path(diskArg).lexically_normal();
    if (disk.filename().empty())
        disk = disk.parent_path();
    std::error_code ec;
    fs::file_status st = fs::status(disk, ec);
    if (ec || !fs::exists(st))
        return Fail("no such file or folder: " + diskArg);
    std::vector<std::string> names = SplitPackPath(packArg);
    if (names.empty())
        return Fail("no pack path for " + diskArg);
    std::string name = names.back();
    std::string parent = JoinPack(names, names.size() - 1);
    std::string diskParent = fs::absolute(disk, ec).parent_path().string();
    std::string diskName = disk.filename().string();
    g_progress = DiskSize(disk) >= (8u << 20);

    if (fs::is_directory(st)) {
        if (!EnterFolders(fm, names, names.size() - 1, true))
            return Fail("cannot make " + parent);
        const std::size_t firstReport = g_explained.size();
        if (name == diskName)
            return fm->ImportFolder(diskParent.c_str(), parent.c_str(), name.c_str(), true)
                       ? 0
                       : FirstFailure("cannot add " + diskArg, firstReport);
        // A new name: the folder is made here, its contents imported into it.
        if (!EnterFolders(fm, names, names.size(), true))
            return Fail("cannot make " + JoinPack(names, names.size()));
        std::string target = JoinPack(names, names.size());
        std::string diskFolder = fs::absolute(disk, ec).string();
        // Files first, then folders, each in name order, as the library
        // imports a folder's contents.
        std::vector<std::string> files, folders;
        for (fs::directory_iterator it(disk, ec), end; !ec && it != end; it.increment(ec)) {
            std::string child = it->path().filename().string();
            fs::file_status cs = it->symlink_status(ec);
            if (fs::is_directory(cs)) {
                if (child[0] != '.')
                    folders.push_back(child);
            } else if (fs::is_regular_file(it->status(ec))) {
                files.push_back(child);
            }
        }
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        bool ok = true;
        for (const std::string& child : files)
            ok = fm->ImportFile(diskFolder.c_str(), target.c_str(), child.c_str(), true) && ok;
        for (const std::string& child : folders)
            ok = fm->ImportFolder(diskFolder.c_str(), target.c_str(), child.c_str(), true) && ok;
        return ok && !ec ? 0 : FirstFailure("cannot add all of " + diskArg, firstReport);
    }

    if (!EnterFolders(fm, names, names.size() - 1, true))
        return Fail("cannot make " + parent);
    SPackFindData d{};
    if (FindExact(fm, name, &d) && d.byType == PACK_OBJ_FOLDER)
        return Fail(JoinPack(names, names.size() - 1) + name + " is a folder");
    if (name == diskName) {
        g_progressFile = name;
        return fm->ImportFile(diskParent.c_str(), parent.c_str(), name.c_str(), true) ? 0
                                                                                      : Fail("cannot add " + diskArg);
    }
    g_progressFile = name;
    return CopyFileIn(fm, disk, parent + name) ? 0 : Fail("cannot add " + diskArg);
}

// How much of a pack path exists already: names[0..n) are there (the last
// one a file or a folder, the others folders).
std::size_t ExistingDepth(IFileManager* fm, const std::vector<std::string>& names)
{
    if (!fm->SetRootDirectory())
        return 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        SPackFindData d{};
        if (!FindExact(fm, names[i], &d))
            return i;
        if (d.byType != PACK_OBJ_FOLDER || !fm->SetCurrentFolderPosition(d.n64Position))
            return i + 1;
    }
    return names.size();
}

// After a failed change: takes back names[existing], the first folder or
// the file the change made, with everything in it.  What was there before
// stays.
void TakeBack(IFileManager* fm, const std::vector<std::string>& names, std::size_t existing)
{
    if (existing >= names.size())
        return;
    SPackFindData d{};
    if (EnterFolders(fm, names, existing, false) && FindExact(fm, names[existing], &d)) {
        const bool removed = d.byType == PACK_OBJ_FOLDER ? fm->RemoveDirectory(d.szName) : fm->DeleteFile(d.szName);
        if (!removed)
            std::fprintf(stderr, "tavu-tool pack: warning: could not take back %s\n",
                         JoinPack(names, existing + 1).c_str());
    }
}

// A failed add takes back what it made.
int Add(IFileManager* fm, const std::string& diskArg, const std::string& packArg)
{
    if (RefusedRootInside(packArg, "nothing was changed"))
        return 1;
    const std::string packPath = AddedPackPath(diskArg, packArg);
    const std::vector<std::string> names = SplitPackPath(packPath);
    const std::size_t existing = ExistingDepth(fm, names);
    const int rc = AddEntries(fm, diskArg, packPath);
    if (rc != 0)
        TakeBack(fm, names, existing);
    return rc;
}

struct SExtractCheck {
    std::string dir;                  // ends with "/"
    std::vector<std::size_t> starts;  // where each folder's part of prefix begins
    std::string prefix;               // the folders walked into, each with "/"
    std::string existing;             // the first file that is there already
};

// Whether a stored name can become a file of DIR; the extraction refuses
// the others itself, naming them ("." and ".." would name DIR or its parent,
// which are there already).
bool WritableName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

void CheckExtractTarget(int kind, const SPackFindData* d, void* user)
{
    auto* c = static_cast<SExtractCheck*>(user);
    if (kind == FMENUM_ENTER && d != nullptr) {
        c->starts.push_back(c->prefix.size());
        c->prefix += std::string(d->szName) + "/";
    } else if (kind == FMENUM_LEAVE && !c->starts.empty()) {
        c->prefix.resize(c->starts.back());
        c->starts.pop_back();
    } else if (kind == FMENUM_FILE && d != nullptr && c->existing.empty() && WritableName(d->szName)) {
        const std::string target = c->dir + c->prefix + d->szName;
        std::error_code ec;
        if (fs::exists(fs::symlink_status(target, ec)))
            c->existing = target;
    }
}

// The first file of DIR that extracting the current folder (its files and
// every folder below, into DIR under base) would write over; "" for none.
std::string FirstOverwritten(IFileManager* fm, const std::string& dir, const std::string& base)
{
    SExtractCheck check{dir + "/", {}, base, ""};
    fm->EnumerateAll(&CheckExtractTarget, "*.*", &check);
    return check.existing;
}

int Extract(IFileManager* fm, const std::string& packArg, const std::string& dirArg, bool force)
{
    if (RefusedRootInside(packArg, "nothing was extracted"))
        return 1;
    // What went wrong is named from here on: damage the check below meets
    // comes first.
    const std::size_t firstReport = g_explained.size();
    std::error_code ec;
    fs::create_directories(dirArg, ec);
    std::string dir = fs::absolute(dirArg, ec).string();
    if (!fs::is_directory(dir, ec))
        return Fail("cannot make " + dirArg);
    std::vector<std::string> names = SplitPackPath(packArg);
    // Nothing is written over without --force: every file the extraction
    // would write is looked for first.
    auto refuse = [&](const std::string& existing) {
        g_lastReport.clear();
        return Fail(existing + " exists; nothing was extracted (--force writes over it)");
    };
    if (names.empty()) {
        // The whole pack: every entry of the root.
        if (!fm->SetRootDirectory())
            return Fail("cannot read the pack");
        if (!force) {
            const std::string existing = FirstOverwritten(fm, dir, "");
            if (!existing.empty())
                return refuse(existing);
        }
        std::vector<SPackFindData> entries;
        SPackFindData d{};
        SPackFind f = fm->FindFirstFile("*.*", &d);
        while (f.bFound) {
            if (d.szName[0] != '.' || d.byType == PACK_OBJ_FILE)
                entries.push_back(d);
            if (!fm->FindNextFile(&f, &d))
                break;
        }
        bool ok = true;
        const CExtracting extracting;
        for (const SPackFindData& e : entries) {
            g_within = std::string("Z:\\") + e.szName;
            if (e.byType == PACK_OBJ_FOLDER)
                ok = fm->ExportFolder("Z:\\", dir.c_str(), e.szName, true) && ok;
            else
                ok = fm->ExportFile("Z:\\", dir.c_str(), e.szName, 0) && ok;
        }
        g_within.clear();
        return ok ? 0 : FirstFailure("cannot extract all of the pack", firstReport);
    }
    if (!EnterFolders(fm, names, names.size() - 1, false))
        return Fail("cannot extract " + packArg);
    SPackFindData d{};
    if (!FindExact(fm, names.back(), &d))
        return Fail("no such entry: " + packArg);
    if (!force) {
        std::string existing;
        const std::string target = dir + "/" + d.szName;
        if (d.byType != PACK_OBJ_FOLDER) {
            if (WritableName(d.szName) && fs::exists(fs::symlink_status(target, ec)))
                existing = target;
        } else if (fm->SetCurrentFolderPosition(d.n64Position)) {
            existing = FirstOverwritten(fm, dir, std::string(d.szName) + "/");
        }
        if (!existing.empty())
            return refuse(existing);
    }
    std::string parent = JoinPack(names, names.size() - 1);
    bool ok;
    {
        const CExtracting extracting;
        g_within = parent + d.szName;
        ok = d.byType == PACK_OBJ_FOLDER ? fm->ExportFolder(parent.c_str(), dir.c_str(), d.szName, true)
                                         : fm->ExportFile(parent.c_str(), dir.c_str(), d.szName, 0);
        g_within.clear();
    }
    return ok ? 0 : FirstFailure("cannot extract " + packArg, firstReport);
}

// The bytes did not all reach the output: said with the system's reason.
int WriteFailed(IFileManager* fm, int id)
{
    const int error = errno;
    fm->CloseFile(id);
    g_lastReport.clear();
    g_reason = std::strerror(error);
    return Fail("cannot write to the output");
}

int Cat(IFileManager* fm, const std::string& packArg)
{
    std::vector<std::string> names = SplitPackPath(packArg);
    if (names.empty() || !EnterFolders(fm, names, names.size() - 1, false))
        return Fail("no such file: " + packArg);
    SPackFindData d{};
    if (!FindExact(fm, names.back(), &d) || d.byType != PACK_OBJ_FILE)
        return Fail("no such file: " + packArg);
    int id = fm->OpenFileByFindData(&d);
    if (id == -1)
        return Fail("cannot open " + packArg);
    std::vector<char> buf(1 << 16);
    bool ok = true;
    for (;;) {
        uint32_t got = 0;
        if (!fm->ReadFile(id, buf.data(), static_cast<uint32_t>(buf.size()), &got)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (std::fwrite(buf.data(), 1, got, stdout) != got)
            return WriteFailed(fm, id);
    }
    if (std::fflush(stdout) != 0)
        return WriteFailed(fm, id);
    fm->CloseFile(id);
    return ok ? 0 : Fail("cannot read " + packArg);
}

int Remove(IFileManager* fm, const std::string& packArg)
{
    std::vector<std::string> names = SplitPackPath(packArg);
    if (names.empty())
        return Fail("the root cannot be removed");
    if (!EnterFolders(fm, names, names.size() - 1, false))
        return Fail("no such entry: " + packArg);
    SPackFindData d{};
    if (!FindExact(fm, names.back(), &d))
        return Fail("no such entry: " + packArg);
    // The library takes the name as a pattern: act only when the first
    // match is this very entry.
    SPackFindData first{};
    SPackFind f = fm->FindFirstFile(d.szName, &first);
    if (!f.bFound || first.n64EntryPos != d.n64EntryPos)
        return Fail("name reads as a pattern, not removed: " + packArg);
    bool ok = d.byType == PACK_OBJ_FOLDER ? fm->RemoveDirectory(d.szName) : fm->DeleteFile(d.szName);
    return ok ? 0 : Fail("cannot remove " + packArg);
}

// A failed mkdir takes back the parent folders it made.
int MakeDir(IFileManager* fm, const std::string& packArg)
{
    if (RefusedRootInside(packArg, "nothing was changed"))
        return 1;
    std::vector<std::string> names = SplitPackPath(packArg);
    if (names.empty())
        return Fail("no folder name");
    const std::size_t existing = ExistingDepth(fm, names);
    if (EnterFolders(fm, names, names.size(), true))
        return 0;
    const int rc = Fail("cannot make " + packArg);
    TakeBack(fm, names, existing);
    return rc;
}

// Whether an existing file is something a creation would lose: a file that
// opens as a pack, or that cannot be looked at (the creation then fails on
// its own), is not.
bool IsOtherFile(CFileManagerLoader& library, const std::string& path)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)) || fs::is_directory(path, ec))
        return false;
    IFileManager* probe = library.Create(FM_TYPE_PACK);
    if (probe == nullptr)
        return false;
    probe->SetCallback(&Callback);
    g_reason.clear();
    g_busy = false;
    const bool pack = probe->Open(path.c_str(), 0, 0) != 0;
    // No system reason: the file opened, and its header is not a pack's.
    const bool other = !pack && g_reason.empty();
    probe->Close();
    library.ReleaseObject(probe);
    g_lastReport.clear();
    g_reports.clear();
    g_reason.clear();
    g_busy = false;
    return other;
}

// Where create makes the new pack: a temporary file beside PACK (beside the
// file a link names).  The pack it replaces is held alone meanwhile, so a
// pack another program has open is refused, as the library refuses it, and
// stays as it is.  0 when staged; 1 with *why when PACK cannot be written,
// 2 when another program holds it.  A folder is left for the library to
// refuse.
int Stage(const std::string& pack, plat::HostFile* held, std::unique_ptr<plat::FileReplace::Writer>* staged,
          std::string* why)
{
    std::error_code ec;
    const fs::file_status st = fs::status(pack, ec);
    if (fs::is_directory(st))
        return 0;
    std::string path = pack;
    if (fs::exists(st)) {
        if (fs::is_symlink(fs::symlink_status(pack, ec)))
            path = fs::canonical(pack, ec).string();
        if (ec || !held->Open(path, plat::HostFile::Mode::ReadWrite) || !held->TryLock(true)) {
            *why = ec ? ec.message() : held->LastError();
            return held->LastWasBusy() ? 2 : 1;
        }
    }
    auto writer = std::make_unique<plat::FileReplace::Writer>(path);
    if (!writer->Open()) {
        *why = writer->Error();
        return 1;
    }
    *staged = std::move(writer);
    return 0;
}

// The new pack takes PACK's name (and the access rights of the file it
// replaces).
bool PutStagedInPlace(const std::string& pack, plat::FileReplace::Writer& staged)
{
    std::error_code ec;
    const fs::file_status old = fs::status(pack, ec);
    if (!ec && fs::exists(old))
        fs::permissions(staged.TempPath(), old.permissions(), fs::perm_options::replace, ec);
    return staged.Commit();
}

int RunPack(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[0], "--help") == 0) {
        std::fputs(USAGE, argc >= 1 && std::strcmp(argv[0], "--help") == 0 ? stdout : stderr);
        return argc >= 1 && std::strcmp(argv[0], "--help") == 0 ? 0 : 2;
    }
    std::string cmd = argv[0];
    // --force: create and extract may then write over what is there.
    bool force = false;
    CToolArgs options("tavu-tool pack", USAGE);
    if (cmd == "create" || cmd == "extract")
        options.Flag("--force", &force);
    if (const int rc = options.Parse(argc - 1, argv + 1); rc >= 0)
        return rc;
    const std::vector<std::string>& words = options.Words();
    if (words.empty())
        return options.UsageError();
    std::string pack = words[0];
    std::vector<std::string> args(words.begin() + 1, words.end());
    struct SShape {
        const char* name;
        std::size_t minArgs, maxArgs;
        int mode;  // -1 create, 0 read-only, 1 read/write
    };
    static const SShape shapes[] = {{"create", 0, 0, -1}, {"list", 0, 1, 0}, {"add", 1, 2, 1},  {"extract", 1, 2, 0},
                                    {"cat", 1, 1, 0},     {"rm", 1, 1, 1},   {"mkdir", 1, 1, 1}};
    const SShape* shape = nullptr;
    for (const SShape& s : shapes)
        if (cmd == s.name)
            shape = &s;
    if (shape == nullptr)
        return options.UsageError("unknown pack command " + cmd);
    if (args.size() < shape->minArgs || args.size() > shape->maxArgs)
        return options.UsageError();
    // Every pack path given (and the name add gives a disk file or folder
    // by default) must be one the pack can hold, before anything is opened.
    std::vector<std::string> packPaths;
    if (cmd == "add")
        packPaths.push_back(AddedPackPath(args[0], args.size() > 1 ? args[1] : ""));
    else if (cmd == "extract" && args.size() > 1)
        packPaths.push_back(args[0]);
    else if (cmd != "extract" && !args.empty())
        packPaths.push_back(args[0]);
    for (const std::string& path : packPaths) {
        std::string why;
        if (!CheckPackPath(path, &why))
            return Fail(why + "; nothing was changed");
    }

    CFileManagerLoader library;
    if (!library.Load())
        return Fail("cannot load " + CFileManagerLoader::LibraryFileName() + ": " + library.Error());
    if (shape->mode < 0 && !force && IsOtherFile(library, pack))
        return Fail(pack + " is not a pack; it is left as it is (--force replaces it)");
    // create makes the new pack under a temporary name beside PACK, which
    // it takes only once whole: a creation that fails (a full disk, the
    // file-size limit) leaves nothing new behind and PACK as it was.
    plat::HostFile held;
    std::unique_ptr<plat::FileReplace::Writer> staged;
    if (shape->mode < 0) {
        std::string why;
        const int staging = Stage(pack, &held, &staged, &why);
        if (staging == 2)
            return Fail(pack + ": pack is in use");
        if (staging != 0) {
            g_reason = why;
            return Fail("cannot create " + pack);
        }
    }
    IFileManager* fm = library.Create(FM_TYPE_PACK);
    if (fm == nullptr)
        return Fail("cannot create a pack object");
    fm->SetCallback(&Callback);
    int rc = 0;
    const std::string target = staged != nullptr ? staged->TempPath() : pack;
    bool opened = shape->mode < 0 ? fm->Create(target.c_str(), 0) != 0 : fm->Open(pack.c_str(), 0, shape->mode) != 0;
    if (!opened && g_busy) {
        // The failed open's own reason: another open holds the pack.
        g_lastReport.clear();
        g_reason.clear();
        rc = Fail(pack + ": pack is in use");
    } else if (!opened) {
        rc = Fail((shape->mode < 0 ? "cannot create " : "cannot open ") + pack);
    } else if (cmd == "list") {
        rc = List(fm, args.empty() ? "" : args[0]);
    } else if (cmd == "add") {
        rc = Add(fm, args[0], args.size() > 1 ? args[1] : "");
    } else if (cmd == "extract") {
        rc = Extract(fm, args.size() > 1 ? args[0] : "", args.back(), force);
    } else if (cmd == "cat") {
        rc = Cat(fm, args[0]);
    } else if (cmd == "rm") {
        rc = Remove(fm, args[0]);
    } else if (cmd == "mkdir") {
        rc = MakeDir(fm, args[0]);
    }
    fm->Close();
    library.ReleaseObject(fm);
    // A failed write or read that the library reported fails the command,
    // whatever the calls returned.
    if (rc == 0 && !g_firstError.empty()) {
        g_lastReport = g_firstError;
        rc = Fail(cmd + " failed");
    }
    if (rc == 0 && staged != nullptr && !PutStagedInPlace(pack, *staged)) {
        g_lastReport.clear();
        g_reason = staged->Error();
        rc = Fail("cannot create " + pack);
    }
    if (rc == 0)
        for (const std::string& r : g_reports)
            std::fprintf(stderr, "tavu-tool pack: warning: %s\n", r.c_str());
    return rc;
}

ToolCommand s_pack{"pack", "create, list, fill and unpack .pk2 pack files", &RunPack};

}  // namespace
