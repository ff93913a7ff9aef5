// tavu-tool pack: the reports, failures, names and paths its sub-commands
// share.
#include "PackShared.h"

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

#include "platform/host/FileReplace.h"
#include "platform/host/ProcessExit.h"
#include "platform/host/TerminationSignal.h"
#include "platform/host/TextCodec.h"

namespace packtool {

std::string g_lastReport;
std::vector<std::string> g_reports;
// How the library's report of a failed read of a pack file begins.
constexpr const char kReadFailedText[] = "파일읽기 실패!";
// How the library's reports end where it could not put the pack back as
// it was.
constexpr const char kMayBeDamagedText[] = "팩이 손상 되었을수 있다.";
std::vector<SExplained> g_explained;
std::string g_progressFolder;
std::string g_within;
std::string g_firstError;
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

int Callback(int kind, const char* text, const char* expr)
{
    EndIfAsked();
    switch (kind) {
    case FMCB_ERROR:
    case FMCB_USAGE:
        g_lastReport = text != nullptr ? text : "";
        g_reports.push_back(g_lastReport);
        g_explained.push_back(
            {g_lastReport, std::exchange(g_pendingReason, std::string()), g_progressFolder, g_progressFile, g_within,
             kind == FMCB_ERROR && expr != nullptr &&
                 (std::strcmp(expr, FMCB_EXPR_TAKE_BACK) == 0 || std::strcmp(expr, FMCB_EXPR_PUT_BACK) == 0)});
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
                std::fprintf(stderr, "pack: %s %d%%\n", Shown(g_progressFile).c_str(), step * 25);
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
    std::fprintf(stderr, "%s\n", ShownLine(line).c_str());
    return 1;
}

std::string ShownLine(std::string line)
{
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    return ShownTyped(line);
}

// Names in a pack are CP949 (the game's Korean names); the terminal speaks
// UTF-8.  Names are shown as UTF-8 and taken as UTF-8.  A control byte in
// a name (a newline would make one entry look like two) is shown as \xHH.
std::string Shown(const std::string& packName) { return plat::TextCodec::Cp949ToShown(packName); }
std::string ShownTyped(const std::string& typed) { return plat::TextCodec::ToShown(typed, plat::TextEncoding::Utf8); }

std::string ShownInPath(const std::string& packName) { return (IsRootPart(packName) ? ".\\" : "") + Shown(packName); }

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

std::string OnDisk(const std::string& packName) { return plat::TextCodec::Cp949ToDiskName(packName); }

namespace {

// Whether a path (UTF-8, typed or a disk name) has a CP949 form, by the
// rule given, and each of its names fits an entry; *why names the path and
// what it lacks.
bool CheckStored(const std::string& path, bool (*toCp949)(std::string_view, std::string*, std::string*),
                 std::string* stored, std::string* why)
{
    std::string problem;
    if (!toCp949(path, stored, &problem)) {
        *why = "the pack cannot hold the name " + ShownTyped(path) + ": " + problem;
        return false;
    }
    for (const std::string& name : PathParts(*stored)) {
        if (name.size() > kPackNameMax) {
            *why = "the name " + plat::TextCodec::Cp949ToShown(name, 32) + " is " + std::to_string(name.size()) +
                   " bytes long in the pack; a name holds at most " + std::to_string(kPackNameMax);
            if (name.size() != stored->size())
                *why += " (in " + ShownTyped(path) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace

bool CheckPackPath(const std::string& typed, std::string* why)
{
    std::string stored;
    return CheckStored(typed, &plat::TextCodec::NameToCp949, &stored, why);
}

bool DiskNamesInPack(const std::string& diskName, std::vector<std::string>* names, std::string* why)
{
    std::string stored;
    if (!CheckStored(diskName, &plat::TextCodec::DiskNameToCp949, &stored, why))
        return false;
    for (std::string& name : PathParts(stored))
        names->push_back(std::move(name));
    return true;
}

// The names a typed path leads through: a "Z:" that starts it is the root,
// and "." the folder it stands in (so ".\Z:" names an entry "Z:" of the
// root, which no path can name otherwise).
std::vector<std::string> SplitPackPath(const std::string& raw)
{
    std::vector<std::string> names;
    const std::vector<std::string> parts = PathParts(Taken(raw));
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i] != "." && !(i == 0 && IsRootPart(parts[i])))
            names.push_back(parts[i]);
    return names;
}

// "Z:" (any case) names the root wherever it stands in a path the library
// walks: inside a path it would lead a write to the root's entries, and a
// folder of that name could never be reached.  Commands that write refuse
// it there (a leading "Z:" is the root the path starts at).  Extract walks
// to the folder it copies from itself, by the entries' own names, and
// takes one right behind a "." as the entry of that name (".\Z:", as list
// shows an entry Z: of the root).  True, with the failure said (and
// `unchanged`, what stays as it was), when the path holds one it refuses.
bool RefusedRootInside(const std::string& raw, const char* unchanged, bool dotNamesEntry)
{
    const std::vector<std::string> parts = PathParts(raw);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (IsRootPart(parts[i]) && !(dotNamesEntry && parts[i - 1] == ".")) {
            g_lastReport.clear();
            Fail(raw + ": \"Z:\" names the root of the pack and may only start a pack path; " + unchanged);
            return true;
        }
    }
    return false;
}

// The commands that read a stored entry by its path (cat, rm) take a "Z:"
// that follows other names as the entry's own name, but one right behind
// the leading "Z:" would name the root twice: "Z:\Z:\a.txt" is not the
// root's a.txt, and not the a.txt of an entry "Z:" either (".\Z:\a.txt").
bool RefusedSecondRoot(const std::string& raw, const char* unchanged)
{
    const std::vector<std::string> parts = PathParts(raw);
    if (parts.size() < 2 || !IsRootPart(parts[0]) || !IsRootPart(parts[1]))
        return false;
    g_lastReport.clear();
    Fail(raw + ": \"Z:\" names the root of the pack and may only start a pack path (an entry Z: of the root is " +
         ".\\Z:); " + unchanged);
    return true;
}

std::string JoinPack(const std::vector<std::string>& names, std::size_t count)
{
    std::string out = "Z:\\";
    for (std::size_t i = 0; i < count && i < names.size(); ++i)
        out += names[i] + "\\";
    return out;
}

std::string PassedOver(const std::vector<std::string>& base, const std::vector<std::string>& names, const char* done)
{
    std::string path = "Z:\\";
    for (const std::vector<std::string>* part : {&base, &names})
        for (const std::string& name : *part)
            path += ShownInPath(name) + "\\";
    return path + ": a folder whose name begins with \".\" is passed over by the pack's walks; it was not " + done;
}

bool SameName(const char* a, const std::string& b) { return plat::TextCodec::EqualNoCase(a, b); }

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
                g_lastReport = "no folder " + Shown(names[i]);
                return false;
            }
            if (!fm->CreateDirectory(names[i].c_str()) || !FindExact(fm, names[i], &d))
                return false;
        }
        if (d.byType != PACK_OBJ_FOLDER) {
            g_lastReport = Shown(names[i]) + " is a file";
            return false;
        }
        if (!fm->SetCurrentFolderPosition(d.n64Position))
            return false;
    }
    return true;
}

// An extraction or a folder's import that did not finish names the first
// thing that failed (a file that could not be written, with the system's
// reason; a name the pack cannot hold) rather than the last, and counts the
// other failures (not the library's reports of taking the change back).  A
// folder's import (undone) then says what it left: nothing changed, or,
// where the library could not take its changes back, its report of what
// stands changed and that the pack may be damaged.
int FirstFailure(const std::string& what, std::size_t firstReport, bool undone)
{
    std::string left;
    if (undone) {
        left = "nothing was changed";
        for (std::size_t i = firstReport; i < g_explained.size(); ++i)
            if (g_explained[i].text.find(kMayBeDamagedText) != std::string::npos)
                left = g_explained[i].text;
    }
    std::vector<std::size_t> failures;
    for (std::size_t i = firstReport; i < g_explained.size(); ++i)
        if (!g_explained[i].undo)
            failures.push_back(i);
    if (!failures.empty()) {
        const std::size_t more = failures.size() - 1;
        const SExplained& first = g_explained[failures.front()];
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
    if (!left.empty() && left != g_lastReport)
        g_lastReport += (g_lastReport.empty() ? "" : "; ") + left;
    return Fail(what);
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
                         Shown(JoinPack(names, existing + 1)).c_str());
    }
}

}  // namespace packtool
