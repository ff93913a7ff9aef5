/*
 * Checks one update pack against the installed pack it will be merged into, before anything is
 * copied. Run first walks the installed pack with a visitor that does nothing and tries a trial
 * write of a new name. It then walks the update pack, where Visit keeps parallel stacks of folder
 * positions and names for both packs as the walk enters and leaves folders, and tests each folder
 * and file on the way. Fail keeps only the first problem found, so Problem() names that one. While
 * Run lasts, both packs report to CaptureReport, whose first text is added to damage messages.
 */
#include "patcher/CUpdatePackCheck.h"

#include <cstdio>
#include <cstring>

#include "platform/host/TerminationSignal.h"
#include "platform/host/TextCodec.h"

namespace {

// Files are read back in pieces of at most 1u << 20 = 1048576 bytes, so a large file never needs a
// buffer of its whole size.
constexpr uint32_t kReadChunk = 1u << 20;

// The first report of the pack library while a check runs: what a pack that
// does not walk whole is damaged by (the library names the entry).
std::string g_firstReport;

// Only error and usage reports are recorded; any other kind returns 0 and leaves g_firstReport as
// it is.
int CaptureReport(int kind, const char* text, const char*)
{
    if (kind != FMCB_ERROR && kind != FMCB_USAGE)
        return 0;
    // Later reports are dropped, so a message names the first damage the walk met.
    if (g_firstReport.empty() && text != nullptr)
        g_firstReport = text;
    return 1;  // no box: the check's own message says it
}

// The library's reason, for a message: ": REASON", or "" without one.
std::string Reason()
{
    std::string out = g_firstReport.empty() ? "" : ": " + g_firstReport;
    // Newlines become spaces so the reason stays on the message's one line: a report "bad\nentry"
    // gives ": bad entry".
    for (char& c : out)
        if (c == '\n')
            c = ' ';
    return out;
}

// The packs report to the check while it runs, and as before after it.
struct SCaptureReports {
    SCaptureReports(IFileManager* a, IFileManager* b) : a(a), b(b)
    {
        // Cleared first, so a report left over from an earlier check is not taken for this one's.
        g_firstReport.clear();
        a->SetCallback(&CaptureReport);
        b->SetCallback(&CaptureReport);
    }
    // Runs on every return from Run, the early failures included, because the capture object lives
    // in Run's scope.
    ~SCaptureReports()
    {
        a->SetCallback(nullptr);
        b->SetCallback(nullptr);
        g_firstReport.clear();
    }
    // Not copyable, so the callbacks are set and unset exactly once per check.
    SCaptureReports(const SCaptureReports&) = delete;
    SCaptureReports& operator=(const SCaptureReports&) = delete;
    IFileManager* a;
    IFileManager* b;
};

}  // namespace

CUpdatePackCheck::CUpdatePackCheck(IFileManager* update, const std::string& updatePath, IFileManager* installed,
                                   const std::string& installedPath)
    : m_pUpdate(update), m_pInstalled(installed), m_strUpdatePath(updatePath), m_strInstalledPath(installedPath)
{
}

std::string CUpdatePackCheck::Shown(const std::string& bytes, std::size_t maxChars)
{
    return plat::TextCodec::Cp949ToShown(bytes, maxChars);
}

bool CUpdatePackCheck::Run()
{
    // Reset so that a second Run on the same object starts without the last check's verdict.
    m_bFailed = false;
    m_strProblem.clear();
    const SCaptureReports capture(m_pUpdate, m_pInstalled);
    const std::string installed = "the installed pack " + m_strInstalledPath;
    m_pInstalled->SetRootDirectory();
    // Only the return value matters here: nonzero means the walk reached every folder of the
    // installed pack.
    if (!m_pInstalled->EnumerateAll([](int, const SPackFindData*, void*) {}, "*.*", nullptr)) {
        // When the library reported nothing, the message says the folders do not walk whole
        // instead of giving an empty reason.
        Fail(installed + " is damaged" + (g_firstReport.empty() ? " (its folders do not walk whole)" : Reason()));
        return false;
    }
    if (!InstalledTakesFiles()) {
        Fail(installed + " takes no new files (it is damaged)");
        return false;
    }
    m_pUpdate->SetRootDirectory();
    // Both stacks start with the root's position, so back() is the current folder throughout the
    // walk; Leave never pops this first entry.
    m_vUpdateFolders = {m_pUpdate->GetCurrentFolderPosition()};
    m_vInstalledFolders = {m_pInstalled->GetCurrentFolderPosition()};
    m_vNames.clear();
    m_vInstalledNames.clear();
    // Reports left by the installed walk and the trial write are dropped, so a damage message for
    // the update names a report from its own walk.
    g_firstReport.clear();
    const bool whole = m_pUpdate->EnumerateAll(&Visit, "*.*", this) != 0;
    // A walk cut short after a failure was already kept adds nothing; only a walk that broke by
    // itself is called damage.
    if (!whole && !m_bFailed)
        Fail("the update pack " + m_strUpdatePath + " is damaged" + Reason());
    // Passed-over folders are judged only after a whole walk with no other failure, since
    // m_PassedOver has then seen every callback.
    if (whole && !m_bFailed)
        FailPassedOver(m_PassedOver.Find(m_pUpdate));
    // Both packs are left at their root, whatever folder the walk or the lookups last moved them
    // to.
    m_pUpdate->SetRootDirectory();
    m_pInstalled->SetRootDirectory();
    return !m_bFailed;
}

void CUpdatePackCheck::Fail(const std::string& why)
{
    // The first reason wins; every later call is ignored.
    if (m_bFailed)
        return;
    m_bFailed = true;
    m_strProblem = why;
}

void CUpdatePackCheck::FailSameName(const char* what, const std::string& path, const std::string& other)
{
    // An empty other means the search found nothing at all, which counts as damage; otherwise the
    // message names the other entry it found, for example "X" found for "x".
    if (other.empty())
        Fail("the update pack " + m_strUpdatePath + " is damaged: a search for the " + what + " " + Shown(path) +
             " does not find it");
    else
        Fail("the update pack " + m_strUpdatePath + " holds the " + what + " " + Shown(path) + " beside " +
             Shown(PathOf(other.c_str())) +
             ", which the installed pack takes for the same name (only one of them "
             "could be merged)");
}

void CUpdatePackCheck::FailPattern(const char* what, const std::string& path, const SPackFindData& found)
{
    Fail("the installed pack " + m_strInstalledPath + " holds " + Shown(PathOf(found.szName, true)) +
         ", a name read as a search pattern, which a lookup of the " + what + " " + Shown(path) +
         " finds first (the merge of the update pack " + m_strUpdatePath + " would stop there)");
}

void CUpdatePackCheck::FailPassedOver(const std::vector<std::vector<std::string>>& folders)
{
    if (folders.empty())
        return;
    std::string path;
    // Only the first passed-over folder is named, its names joined with "\"; the rest are counted,
    // so three such folders end with "; 2 more such folders".
    for (const std::string& name : folders.front())
        path += "\\" + name;
    const std::size_t more = folders.size() - 1;
    Fail("the update pack " + m_strUpdatePath + " holds the folder " + Shown(path) +
         ": a name beginning with \".\", which the pack's walk passes over (the merge would leave out all it "
         "holds, and the installed pack makes no such folder)" +
         (more > 0 ? "; " + std::to_string(more) + " more such folder" + (more > 1 ? "s" : "") : ""));
}

void CUpdatePackCheck::Visit(int kind, const SPackFindData* data, void* user)
{
    // user is the CUpdatePackCheck that Run passed to EnumerateAll.
    auto* self = static_cast<CUpdatePackCheck*>(user);
    // Every callback goes to m_PassedOver first, even after a failure, so it follows the whole
    // walk.
    self->m_PassedOver.Visit(self->m_pUpdate, kind, data);
    // After a signal, Enter only keeps the stacks and File is no longer called, so the rest of the
    // walk does no lookups or reads.
    if (plat::TerminationSignal::Requested() != 0)
        self->Fail("the check was ended by a signal");
    if (kind == FMENUM_ENTER && data != nullptr)
        self->Enter(*data);
    else if (kind == FMENUM_LEAVE)
        self->Leave();
    else if (kind == FMENUM_FILE && data != nullptr && !self->m_bFailed)
        self->File(*data);
}

std::string CUpdatePackCheck::PathOf(const char* name, bool installed) const
{
    // Folder names {"data", "spr"} and the name "a.spr" give "\data\spr\a.spr".
    std::string path;
    for (const std::string& folder : installed ? m_vInstalledNames : m_vNames)
        path += "\\" + folder;
    return path + "\\" + name;
}

std::string CUpdatePackCheck::NameProblem(const std::string& name, bool folder)
{
    // The checks run in this order and the first that applies is returned.
    if (name.empty())
        return "an entry without a name";
    // name.size() counts bytes, so a name of 88 bytes is refused, with 87 quoted as the limit.
    if (name.size() > LONGEST_NAME)
        return "a name of " + std::to_string(name.size()) + " characters (the installed pack takes at most " +
               std::to_string(LONGEST_NAME) + ")";
    // Only exactly "." or ".." is refused here; a longer name beginning with "." passes this test.
    if (name == "." || name == "..")
        return "a file named " + name + ", which the installed pack refuses";
    if (name.find('\\') != std::string::npos)
        return "a name with \"\\\" in it, which the installed pack would take for more than one name";
    if (name.find('*') != std::string::npos)
        return "a name with \"*\" in it, which the installed pack would take for a pattern (and replace another "
               "file)";
    // Compared without regard to case, so "z:" is refused as well.
    if (plat::TextCodec::EqualNoCase(name, "Z:"))
        return std::string(folder ? "a folder" : "a file") +
               " named Z:, which the installed pack would take for its root";
    return "";
}

bool CUpdatePackCheck::FoundFirst(IFileManager* pack, const SPackFindData& entry, std::string* other)
{
    SPackFindData found{};
    SPackFind find = pack->FindFirstFile(entry.szName, &found);
    // The entry is known by its position: the search finds the entry itself only when the first
    // entry it finds has the same n64EntryPos.
    const bool itself = find.bFound && found.n64EntryPos == entry.n64EntryPos;
    // The found name is kept even when it is the entry itself; callers use it only when false is
    // returned.
    other->assign(find.bFound ? found.szName : "");
    pack->FindClose(&find);
    return itself;
}

int CUpdatePackCheck::InstalledLookup(uint64_t parent, const char* name, SPackFindData* first, SPackFindData* behind)
{
    // A parent of 0 marks a folder the installed pack lacks, and a position that cannot be set
    // counts the same: nothing is found.
    if (parent == 0 || !m_pInstalled->SetCurrentFolderPosition(parent))
        return 0;
    // A search for the name visits the folder's entries in the order the
    // pack's own lookups take them.
    SPackFind find = m_pInstalled->FindFirstFile(name, first);
    int found = 0;
    if (find.bFound) {
        found = 1;
        // The second entry is asked for only when behind is given, so without behind the count
        // stops at 1.
        if (behind != nullptr && m_pInstalled->FindNextFile(&find, behind))
            found = 2;
    }
    // The search is closed on every path, including when nothing was found.
    m_pInstalled->FindClose(&find);
    return found;
}

bool CUpdatePackCheck::ReadsAsPattern(const SPackFindData& found)
{
    // The update's names hold no "*" (NameProblem): a lookup of one finds
    // an entry of another name only where that name is a pattern, and so
    // holds a "*" ("*.spr", "Brask.*", "*.*").  An entry that is the same
    // name to the pack ("BRASK.SPR", "x." for "x") holds none.
    return std::strchr(found.szName, '*') != nullptr;
}

void CUpdatePackCheck::Enter(const SPackFindData& folder)
{
    // Every folder entered is left again: the stacks follow the walk also
    // after a failure.
    uint64_t installed = 0;
    // Until an installed folder is found, the update's spelling stands in, so PathOf(..., true)
    // still gives a full path.
    std::string installedName = folder.szName;
    if (!m_bFailed) {
        const std::string path = PathOf(folder.szName);
        const std::string bad = NameProblem(folder.szName, true);
        std::string other;
        if (!bad.empty()) {
            Fail("the update pack " + m_strUpdatePath + " holds the folder " + Shown(path) + ": " + bad);
        } else if (m_vUpdateFolders.size() > static_cast<std::size_t>(DEEPEST_FOLDER)) {
            Fail("the update pack " + m_strUpdatePath + " holds folders deeper than " + std::to_string(DEEPEST_FOLDER) +
                 " levels, more than the installed pack can make (" + Shown(path) + ")");
        } else if (!m_pUpdate->SetCurrentFolderPosition(m_vUpdateFolders.back())) {
            Fail("the update pack " + m_strUpdatePath + " is damaged: the folder of " + Shown(path) +
                 " is not one of its tree");
        } else if (!FoundFirst(m_pUpdate, folder, &other)) {
            FailSameName("folder", path, other);
        } else {
            // The merge enters the folder the lookup finds first; a file
            // found first it deletes to make the folder in its place, which
            // an entry behind it that the name finds too then refuses.
            SPackFindData first{}, behind{};
            const int found = InstalledLookup(m_vInstalledFolders.back(), folder.szName, &first, &behind);
            // The pattern test comes first, so a pattern-named entry is refused even when it is a
            // folder.
            if (found > 0 && ReadsAsPattern(first)) {
                FailPattern("folder", path, first);
            } else if (found > 0 && first.byType == PACK_OBJ_FOLDER) {
                // The installed folder's position and spelling are pushed, so lookups below it
                // happen inside it; otherwise installed stays 0 and every lookup beneath finds
                // nothing.
                installed = first.n64Position;
                installedName = first.szName;
            } else if (found > 1) {
                Fail("the installed pack " + m_strInstalledPath + " holds a file " + Shown(PathOf(first.szName, true)) +
                     " and " + Shown(PathOf(behind.szName, true)) +
                     " beside it, both found by a lookup of the folder " + Shown(path) +
                     " (the merge of the update pack " + m_strUpdatePath +
                     " would delete the file to make the folder, and then find the other in its way)");
            }
        }
    }
    // Pushed whether or not the checks passed, matching the pop in Leave.
    m_vUpdateFolders.push_back(folder.n64Position);
    m_vInstalledFolders.push_back(installed);
    m_vNames.emplace_back(folder.szName);
    m_vInstalledNames.push_back(installedName);
}

void CUpdatePackCheck::Leave()
{
    // The root entry is never popped, so back() stays valid even when there are more LEAVE
    // callbacks than ENTER callbacks.
    if (m_vUpdateFolders.size() > 1) {
        m_vUpdateFolders.pop_back();
        m_vInstalledFolders.pop_back();
        m_vNames.pop_back();
        m_vInstalledNames.pop_back();
    }
}

void CUpdatePackCheck::File(const SPackFindData& file)
{
    const std::string path = PathOf(file.szName);
    const std::string bad = NameProblem(file.szName, false);
    std::string other;
    if (!bad.empty()) {
        Fail("the update pack " + m_strUpdatePath + " holds the file " + Shown(path) + ": " + bad);
        return;
    }
    if (!FoundFirst(m_pUpdate, file, &other)) {
        FailSameName("file", path, other);
        return;
    }
    SPackFindData first{};
    // For a file only the first entry found is asked for; behind is not requested.
    const int found = InstalledLookup(m_vInstalledFolders.back(), file.szName, &first);
    if (found > 0 && ReadsAsPattern(first)) {
        FailPattern("file", path, first);
    } else if (found > 0 && first.byType == PACK_OBJ_FOLDER) {
        Fail("the installed pack " + m_strInstalledPath + " holds a folder " + Shown(path) + " where the update pack " +
             m_strUpdatePath + " has a file");
    } else if (!ReadsWhole(file)) {
        Fail("the update pack " + m_strUpdatePath + " is damaged: " + Shown(path) + " does not read whole");
    }
}

bool CUpdatePackCheck::InstalledTakesFiles()
{
    // A trial write of a name the pack does not hold: the pack's own
    // verdict on a new file (its layout whole), with nothing written.
    m_pInstalled->SetRootDirectory();
    const uint64_t root = m_pInstalled->GetCurrentFolderPosition();
    // Trial names numbered 0 to 99 are tried until one is not in the root; if all 100 are held by
    // entries with no "*" in their names, the check returns false.
    for (int n = 0; n < 100; ++n) {
        const std::string name = "TavuPatch trial " + std::to_string(n);
        SPackFindData found{};
        if (InstalledLookup(root, name.c_str(), &found) == 0)
            return m_pInstalled->Access(name.c_str(), 4) == 0;
        // An entry named as a pattern that answers for every new name of
        // the root ("*.*") leaves no name to try; each entry of the update
        // is held against it by its own lookup.
        if (ReadsAsPattern(found))
            return true;
    }
    return false;
}

bool CUpdatePackCheck::ReadsWhole(const SPackFindData& file)
{
    const int id = m_pUpdate->OpenFile(file.szName, GENERIC_READ, 0);
    // An id of -1 means the file could not be opened, which counts as not reading whole.
    if (id == -1)
        return false;
    bool ok = true;
    const uint32_t size = m_pUpdate->GetFileSize(id, nullptr);
    // A 3 MiB file gets a 1 MiB buffer and is read in three pieces; a file of 0 bytes reads
    // nothing and counts as whole.
    std::vector<uint8_t> buffer(size < kReadChunk ? size : kReadChunk);
    for (uint32_t done = 0; ok && done < size;) {
        const uint32_t want = size - done < kReadChunk ? size - done : kReadChunk;
        uint32_t got = 0;
        // A signal, a failed read or a short read sets ok to false and ends the loop; done still
        // grows by got.
        ok = plat::TerminationSignal::Requested() == 0 && m_pUpdate->ReadFile(id, buffer.data(), want, &got) &&
             got == want;
        done += got;
    }
    // The file is closed whether or not the read succeeded.
    m_pUpdate->CloseFile(id);
    return ok;
}
