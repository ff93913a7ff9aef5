#pragma once
// tavu-tool pack: what its sub-commands share -- the library's reports as
// the tool keeps them, the failure line, how names are shown and taken,
// and the walk of a pack path through the library's folders.
#include <cstddef>
#include <string>
#include <vector>

#include "packfile/IFileManager.h"

namespace packtool {

// What the library reported (its boxes are kept away): the last report
// explains a failure; after a success every report is shown as a warning.
extern std::string g_lastReport;
extern std::vector<std::string> g_reports;
// Each report with the system's reason given just before it, if any, and
// the file being copied when it came (its folder and name as the library
// gave them; empty outside a copy); undo: a report of the library taking a
// failed change back (what the failure left, not a failure of its own).
struct SExplained {
    std::string text, why, folder, file, within;
    bool undo = false;
};
extern std::vector<SExplained> g_explained;
extern std::string g_progressFolder;
// The entry of the pack a command is copying out (its pack path), for a
// report that names nothing.
extern std::string g_within;
extern std::string g_firstError;  // the first FMCB_ERROR report: the command failed
// The system's reason the library gave with its last report (FMCB_REASON),
// and whether it was another open holding the pack.
extern std::string g_reason;
extern bool g_busy;
extern bool g_progress;
extern std::string g_progressFile;
// Set while an extraction runs: a termination is then taken up where the
// library calls back (see PackExtract.cpp).
extern bool g_extracting;

// The longest name the library writes into an entry, in bytes.
constexpr std::size_t kPackNameMax = 87;

// The library's callback: keeps its reports, its reasons and the file
// being copied, and prints the progress of a large copy.
int Callback(int kind, const char* text, const char* expr);
// Ends the tool with its signal's code when a termination came while an
// extraction runs.
void EndIfAsked();
// "tavu-tool pack: WHAT[: last report][ (reason)]" on stderr; returns 1.
int Fail(const std::string& what);
// A message as one line for the terminal: the names in it are shown
// already (the library's reports, Shown), but what was typed may hold
// anything, so a line break becomes a space and any other control
// character \xHH, as ShownTyped shows a name.
std::string ShownLine(std::string line);
// The first report since firstReport, named and with the others counted,
// as the reason of a failed WHAT; returns 1.  undone: a change the library
// takes back whole when it fails, whose message then says what it left.
int FirstFailure(const std::string& what, std::size_t firstReport, bool undone = false);

// A stored (CP949) name, and a name as typed (UTF-8), as the terminal shows
// them.
std::string Shown(const std::string& packName);
std::string ShownTyped(const std::string& typed);
// A stored name as list prints it in a path, for the commands that read to
// take back: an entry named Z:, which a path would read as the root, as
// .\\Z: ("." is the folder the path stands in).
std::string ShownInPath(const std::string& packName);
// A typed pack path in the pack's code page.
std::string Taken(const std::string& typed);
// The names of a path, "a/b\c" -> {a, b, c}, empty ones left out.
std::vector<std::string> PathParts(const std::string& path);
// "Z:", in any case: the root of a pack path.
bool IsRootPart(const std::string& part);
// Whether a pack path typed has a CP949 form and each of its names fits.
bool CheckPackPath(const std::string& typed, std::string* why);
// A stored name as extract writes it on the disk; and the names a disk
// name stands for in the pack (a name extract wrote, the bytes it was
// written from), appended to *names; false, with *why, when it has no
// pack form or a name does not fit.
std::string OnDisk(const std::string& packName);
bool DiskNamesInPack(const std::string& diskName, std::vector<std::string>* names, std::string* why);
// What a command says of a folder the pack's walk passed over (its names
// from the folder at base down): "Z:\\...\\.name\\: ... not DONE".
std::string PassedOver(const std::vector<std::string>& base, const std::vector<std::string>& names, const char* done);
// The names a typed path leads through; a leading "Z:" is the root.
std::vector<std::string> SplitPackPath(const std::string& raw);
// True, with the failure said, when a "Z:" stands inside the path (but,
// with dotNamesEntry, right behind a ".": .\\Z: is the entry of that name).
bool RefusedRootInside(const std::string& raw, const char* unchanged, bool dotNamesEntry = false);
// True, with the failure said, when a second "Z:" follows the leading one.
bool RefusedSecondRoot(const std::string& raw, const char* unchanged);
// "Z:\" and names[0..count), each followed by "\".
std::string JoinPack(const std::vector<std::string>& names, std::size_t count);
// The entry of exactly this name in the current folder.
bool FindExact(IFileManager* fm, const std::string& name, SPackFindData* out);
// Walks from the root into names[0..count), making the missing folders
// when make is set.
bool EnterFolders(IFileManager* fm, const std::vector<std::string>& names, std::size_t count, bool make);
// How much of a pack path exists already.
std::size_t ExistingDepth(IFileManager* fm, const std::vector<std::string>& names);
// Takes back names[existing], the first folder or file a failed change made.
void TakeBack(IFileManager* fm, const std::vector<std::string>& names, std::size_t existing);

// The sub-commands that work on an opened pack.
int List(IFileManager* fm, const std::string& folder);
bool AddedPackNames(const std::string& diskArg, const std::string& packArg, std::vector<std::string>* names,
                    std::string* why);
int Add(IFileManager* fm, const std::string& diskArg, const std::string& packArg);
int Extract(IFileManager* fm, const std::string& packArg, const std::string& dirArg, bool force);
int Cat(IFileManager* fm, const std::string& packArg);
int Remove(IFileManager* fm, const std::string& packArg);
int MakeDir(IFileManager* fm, const std::string& packArg);

}  // namespace packtool
