#include "patcher/CTavuPatchDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "patcher/CPackLibLoader.h"
#include "patcher/CUpdatePackCheck.h"
#include "platform/dialog/DialogWindow.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/HostFileCopy.h"
#include "platform/host/HostPath.h"
#include "platform/host/Module.h"
#include "platform/host/RegistryStore.h"
#include "platform/host/TerminationSignal.h"
#include "platform/host/TextCodec.h"

namespace {

// The game's program and pack library on this system.
constexpr const char* kGameProgram = "Tavu";
constexpr int kDataFiles = 30;
constexpr uint32_t kCopyChunk = 1u << 20;

// A path the patcher built, in host form, with each part matched to the
// folder's entries without regard to case ("Music.pk2" finds "music.pk2").
std::string Host(const std::string& path) { return plat::HostPath::ResolveNoCase(plat::HostPath::ToHost(path)); }

// What the pack library reported during a merge, in place of its boxes: the
// patcher says itself which file failed, and why in the system's words
// ("File too large", "No space left on device") when the library gave that.
std::string g_libraryReport;
std::string g_libraryReason;
std::string g_pendingReason;
// The reason is that another open holds the pack.
bool g_libraryBusy = false;
bool g_pendingBusy = false;

int OnLibraryReport(int kind, const char* text, const char* expr)
{
    if (kind == FMCB_REASON) {
        g_pendingReason = text != nullptr ? text : "";
        g_pendingBusy = expr != nullptr && std::strcmp(expr, "busy") == 0;
        return 0;
    }
    if (kind != FMCB_ERROR && kind != FMCB_USAGE)
        return 0;
    // The first report of a failure says what went wrong; those after it
    // ("폴더 생성 실패.") what could then not be done.
    if (g_libraryReport.empty())
        g_libraryReport = text != nullptr ? text : "";
    if (g_libraryReason.empty()) {
        g_libraryReason = g_pendingReason;
        g_libraryBusy = g_pendingBusy;
    }
    g_pendingReason.clear();
    g_pendingBusy = false;
    return 1;
}

// Why the last operation failed, as the library reported it since the last
// call ("" when it said nothing).
std::string TakeLibraryReport()
{
    std::string why = std::exchange(g_libraryReason, std::string());
    std::string report = std::exchange(g_libraryReport, std::string());
    const bool busy = std::exchange(g_libraryBusy, false);
    g_pendingReason.clear();
    g_pendingBusy = false;
    // A pack the game (or any other program) has open is held: the patcher
    // opens each pack once.
    if (busy)
        return "another program holds it (the game, if it runs, must end first)";
    // The library's own words ("파일쓰기 실패! 파일이 손상 된듯하다.") only
    // when the system gave no reason: they would call a full disk damage.
    return why.empty() ? report : why;
}

// A line for the terminal or a box: every byte shown as TextCodec::ToShown
// shows a name (a folder of the settings store may hold anything).
std::string Shown(const std::string& text) { return plat::TextCodec::ToShown(text, plat::TextEncoding::Utf8); }

void Say(const std::string& line) { std::fprintf(stderr, "TavuPatch: %s\n", Shown(line).c_str()); }

// Every entry of the folder whose name is this one's but for case: the
// patcher takes them for one name.
std::vector<std::string> NamesAlike(const std::string& folder, const std::string& name)
{
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    std::vector<std::string> alike;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (lower(entry) == lower(name))
            alike.push_back(entry);
    }
    std::sort(alike.begin(), alike.end());
    return alike;
}

// "TEXT" or "TEXT: WHY".
std::string WithReason(const std::string& text, const std::string& why)
{
    return why.empty() ? text : text + ": " + why;
}

}  // namespace

int CTavuPatchDlg::DoModal()
{
    // 229 x 133 dialog units of a 9-point face.
    auto dx = [](int u) { return u * 7 / 4; };
    auto dy = [](int u) { return u * 15 / 8; };
    plat::DialogWindow window("TavuPatch", dx(229), dy(133));
    window.SetGroup({dx(7), dy(7), dx(7 + 215), dy(7 + 90)});
    window.SetStatusArea({dx(16), dy(24), dx(16 + 200), dy(24 + 8)});
    window.SetProgressArea({dx(13), dy(48), dx(13 + 200), dy(48 + 21)});
    window.AddButton(IDC_START, "업데이트 시작", {dx(110), dy(107), dx(160), dy(121)});
    window.AddButton(IDC_EXIT, "나가기", {dx(166), dy(107), dx(216), dy(121)});
    m_pWindow = &window;
    OnInitDialog();
    window.Run(
        [&](int id) {
            if (id == IDC_START)
                DoUpdate();
            else if (id == IDC_EXIT)
                window.Close();
        },
        IDC_START, IDC_EXIT);
    m_pWindow = nullptr;
    return IDC_EXIT;
}

bool CTavuPatchDlg::OnInitDialog()
{
    SetRange(100);
    ReadInstallPath();
    GetOwnFolder();
    // The folder as the settings store names it, said once: the statuses
    // after it name the files in it.
    ShowStatus(m_strStatus, m_strInstall.empty() ? "" : "the installed game: " + m_strInstall);
    return true;
}

void CTavuPatchDlg::ReadInstallPath()
{
    std::string folder;
    m_strInstallProblem.clear();
    if (!plat::RegistryStore::QueryString("Software\\Nalvex\\Tavu", "InstallPath", &folder, &m_strInstallProblem))
        return;
    m_strInstall = folder;
    m_strStatus = folder;
    m_bInstalled = plat::HostPath::FileExists(Host(folder + "\\" + kGameProgram));
    if (!m_bInstalled)
        m_strInstallProblem = "the folder " + folder + " (Software\\Nalvex\\Tavu\\InstallPath in " +
                              plat::RegistryStore::FilePath() + ") holds no program " + kGameProgram;
}

void CTavuPatchDlg::GetOwnFolder() { m_szOwnFolder = plat::HostPath::ProgramFolder(); }

void CTavuPatchDlg::ShowStatus(const std::string& text, const std::string& said)
{
    m_strStatus = text;
    if (m_pWindow != nullptr)
        m_pWindow->SetStatus(text, said);
}

void CTavuPatchDlg::SetRange(int high)
{
    m_nProgressHigh = high;
    if (m_pWindow != nullptr)
        m_pWindow->SetProgressRange(0, high);
}

void CTavuPatchDlg::SetPos(int pos)
{
    m_nProgress = pos;
    if (m_pWindow != nullptr)
        m_pWindow->SetProgress(pos);
}

void CTavuPatchDlg::Box(const char* text, const std::string& detail)
{
    std::string shown = text;
    for (std::size_t at = 0; at < detail.size();) {
        const std::size_t end = std::min(detail.find('\n', at), detail.size());
        shown += '\n';
        shown += Shown(detail.substr(at, end - at));
        at = end + 1;
    }
    plat::MessageBox(m_pWindow != nullptr ? m_pWindow->Handle() : nullptr, shown.c_str(), "TavuPatch", plat::MB_OK);
}

std::string CTavuPatchDlg::UpdatePath(const std::string& relative) const
{
    return Host(m_szOwnFolder + "Updata\\" + relative);
}

std::string CTavuPatchDlg::InstalledPath(const std::string& relative) const
{
    return Host(m_strInstall + "\\" + relative);
}

void CTavuPatchDlg::RemoveLeftovers()
{
    std::vector<std::string> files{kGameProgram};
    for (int i = 0; i < kDataFiles; ++i)
        files.push_back("res\\" + std::to_string(i) + ".dat");
    for (const std::string& f : files)
        if (!plat::HostFileCopy::RemoveLeftover(InstalledPath(f)))
            Say("cannot remove " + plat::HostFileCopy::TempName(InstalledPath(f)));
}

std::string CTavuPatchDlg::NameClash(const std::string& base, const std::string& relative)
{
    std::string folder = plat::HostPath::ToHost(base);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string path = plat::HostPath::ToHost(relative);
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string name = path.substr(at, end - at);
        at = end + 1;
        if (name.empty())
            continue;
        const std::vector<std::string> alike = NamesAlike(folder, name);
        if (alike.size() > 1)
            return folder + " holds both " + alike[0] + " and " + alike[1] +
                   ", which the patcher takes for one name (it matches names without regard to case), so one of "
                   "them would be left out";
        if (alike.empty())
            break;
        folder += "/" + alike[0];
    }
    return "";
}

bool CTavuPatchDlg::CheckUpdate()
{
    std::vector<std::string> required{kGameProgram};
    for (int i = 0; i < kDataFiles; ++i)
        required.push_back("res\\" + std::to_string(i) + ".dat");
    for (const std::string& f : required) {
        std::string error = NameClash(m_szOwnFolder, "Updata\\" + f);
        if (Stopped())
            return false;
        if (!error.empty() || !plat::HostFileCopy::CheckReadable(UpdatePath(f), &error)) {
            if (Stopped())
                return false;
            Say("the update is not complete: " + error + "; nothing was changed");
            Box("파일 복사를 실패 하였습니다.", error);
            return false;
        }
    }
    for (const char* pack : {"Music.pk2", "Tavu.pk2"}) {
        // Two update packs of one name, or two installed ones, would leave
        // one of them out without a word.
        const std::string clash = NameClash(m_szOwnFolder, std::string("Updata\\") + pack);
        const std::string installedClash = NameClash(m_strInstall, std::string("res\\") + pack);
        if (clash.empty() && !plat::HostPath::FileExists(UpdatePath(pack)))
            continue;
        m_strMerging = UpdatePath(pack);
        m_strProblem = !clash.empty() ? clash : installedClash;
        if (!m_strProblem.empty() || !CheckPack(pack)) {
            if (Stopped())
                return false;
            Say(m_strProblem + "; nothing was changed");
            Box("파일 복사 실패!", m_strMerging + "\n" + m_strProblem);
            return false;
        }
    }
    return true;
}

bool CTavuPatchDlg::CheckPack(const char* name)
{
    m_strMerging = UpdatePath(name);
    m_strProblem.clear();
    CPackLibLoader loader;
    if (!loader.Load(m_szOwnFolder + plat::Module::LibraryFileName("VekFileManager"))) {
        m_strProblem = plat::Module::LastError();
        loader.Free();
        return false;
    }
    const std::string destPath = InstalledPath(std::string("res\\") + name);
    TakeLibraryReport();
    IFileManager* source = loader.CreateObject(m_strMerging, FM_TYPE_PACK, 0, &OnLibraryReport);
    const std::string sourceWhy = TakeLibraryReport();
    IFileManager* dest = source != nullptr ? loader.CreateObject(destPath, FM_TYPE_PACK, 1, &OnLibraryReport) : nullptr;
    if (source == nullptr) {
        m_strProblem = WithReason("the update pack " + m_strMerging + " cannot be opened", sourceWhy);
    } else if (dest == nullptr) {
        m_strProblem =
            WithReason("the installed pack " + destPath + " cannot be opened for writing", TakeLibraryReport());
    } else {
        CUpdatePackCheck check(source, m_strMerging, dest, destPath);
        if (!check.Run())
            m_strProblem = check.Problem();
    }
    if (dest != nullptr)
        loader.Release(dest);
    if (source != nullptr)
        loader.Release(source);
    loader.Free();
    return m_strProblem.empty();
}

bool CTavuPatchDlg::Stopped()
{
    const int sig = plat::TerminationSignal::Requested();
    if (sig == 0)
        return false;
    if (!m_bStopReported)
        Say("signal " + std::to_string(sig) +
            ": the update stops after the step under way; every installed file is old or new, and running the "
            "patcher again completes the update");
    m_bStopReported = true;
    return true;
}

bool CTavuPatchDlg::CopyUpdateFile(const std::string& source, const std::string& destination)
{
    std::string error;
    if (plat::HostFileCopy::CopyReplace(Host(source), Host(destination), &error)) {
        SetPos(100);
        return true;
    }
    Say(error);
    Box("파일 복사를 실패 하였습니다.", error);
    return false;
}

void CTavuPatchDlg::DoUpdate()
{
    const std::string& install = m_strInstall;
    if (!install.empty())
        ShowStatus(install + "/" + kGameProgram);
    if (!m_bInstalled) {
        Say(m_strInstallProblem);
        Box("Tavu 게임 경로를 찾을 수가 없습니다. 게임을 인스톨 해주십시오", m_strInstallProblem);
        m_bFailed = true;
        return;
    }
    if (m_bDone) {
        Box("이미 업데이트 완료!");
        return;
    }
    m_bFailed = true;  // until the last step
    RemoveLeftovers();
    // Nothing is copied before everything the update needs is known to be
    // there: a missing or damaged file leaves the installation as it was.
    if (!CheckUpdate())
        return;
    SetPos(50);
    if (Stopped())
        return;
    ShowStatus(m_strStatus, std::string("copying ") + kGameProgram);
    if (!CopyUpdateFile(m_szOwnFolder + "Updata\\" + kGameProgram, install + "\\" + kGameProgram))
        return;
    for (int i = 0; i < kDataFiles; ++i) {
        if (Stopped())
            return;
        SetPos(0);
        SetPos(50);
        char rel[32];
        std::snprintf(rel, sizeof rel, "res\\%d.dat", i);
        ShowStatus(install + "/" + plat::HostPath::ToHost(rel), "copying " + plat::HostPath::ToHost(rel));
        if (!CopyUpdateFile(m_szOwnFolder + "Updata\\" + rel, install + "\\" + rel))
            return;
    }
    ShowStatus(install);
    for (const char* pack : {"Music.pk2", "Tavu.pk2"}) {
        if (!plat::HostPath::FileExists(UpdatePath(pack)))
            continue;
        if (Stopped())
            return;
        SetPos(0);
        if (!MergePack(pack)) {
            if (!Stopped())
                Box("파일 복사 실패!", FailureDetail());
            return;
        }
    }
    Box("업데이트 완료");
    m_bDone = true;
    m_bFailed = false;
}

bool CTavuPatchDlg::MergePack(const char* name)
{
    m_strFailure.clear();
    // Every message of this merge names its update pack.
    const std::string sourcePath = UpdatePath(name);
    m_strMerging = sourcePath;
    CPackLibLoader loader;
    if (!loader.Load(m_szOwnFolder + plat::Module::LibraryFileName("VekFileManager"))) {
        Fail(plat::Module::LastError());
        loader.Free();
        return false;
    }
    const std::string destPath = InstalledPath(std::string("res\\") + name);
    ShowStatus(destPath, std::string("merging ") + name + " into " + Relative(destPath));
    TakeLibraryReport();
    m_pDest = loader.CreateObject(destPath, FM_TYPE_PACK, 1, &OnLibraryReport);
    if (m_pDest == nullptr) {
        Fail("the installed pack " + destPath + " cannot be opened for writing");
        loader.Free();
        return false;
    }
    m_pSource = loader.CreateObject(sourcePath, FM_TYPE_PACK, 0, &OnLibraryReport);
    if (m_pSource == nullptr) {
        Fail("the update pack " + sourcePath + " cannot be opened");
        loader.Release(m_pDest);
        m_pDest = nullptr;
        loader.Free();
        return false;
    }
    m_nFileIndex = 0;
    m_nFileCount = 0;
    m_bAbort = false;
    m_strInstalledPack = destPath;
    TakeLibraryReport();
    m_pSource->SetCallback(&OnLibraryReport);
    m_pDest->SetCallback(&OnLibraryReport);
    // A walk that cannot see the whole update pack (a folder it cannot
    // enter, a loop, damage) fails the merge; the counting walk fails it
    // before anything is copied.
    bool whole = m_pSource->EnumerateAll(&CountCallback, "*.*", this) != 0;
    if (whole) {
        SetRange(m_nFileCount);
        whole = m_pSource->EnumerateAll(&CopyCallback, "*.*", this) != 0;
    }
    if (!whole) {
        const std::string why = TakeLibraryReport();
        Say("the update pack " + sourcePath + " is damaged" + (why.empty() ? "" : ": " + why) +
            (m_nFileIndex == 0 ? "; nothing of it was merged" : ""));
    }
    loader.Release(m_pDest);
    loader.Release(m_pSource);
    m_pDest = m_pSource = nullptr;
    loader.Free();
    // A merge stopped part-way is a failure: the pack holds part of the update.
    return whole && !m_bAbort;
}

void CTavuPatchDlg::CountCallback(int kind, const SPackFindData*, void* user)
{
    auto* self = static_cast<CTavuPatchDlg*>(user);
    if (self->m_bAbort)
        return;
    if (kind == FMENUM_FILE)
        ++self->m_nFileCount;
}

void CTavuPatchDlg::CopyCallback(int kind, const SPackFindData* data, void* user)
{
    auto* self = static_cast<CTavuPatchDlg*>(user);
    if (self->m_bAbort)
        return;
    switch (kind) {
    case FMENUM_BEGIN:
        self->m_strFolderPath.clear();
        break;
    case FMENUM_ENTER:
        self->m_strFolderPath += "\\";
        self->m_strFolderPath += data != nullptr ? data->szName : "";
        break;
    case FMENUM_LEAVE: {
        size_t cut = self->m_strFolderPath.rfind('\\');
        if (cut == std::string::npos)
            self->m_bAbort = true;
        else
            self->m_strFolderPath.resize(cut);
        break;
    }
    case FMENUM_FILE:
        // After a termination signal no further file is begun.
        if (data == nullptr || plat::TerminationSignal::Requested() != 0 || !self->CopyOneFile(data))
            self->m_bAbort = true;
        break;
    default:
        break;
    }
}

bool CTavuPatchDlg::CopyOneFile(const SPackFindData* data)
{
    ++m_nFileIndex;
    SetPos(m_nFileIndex);
    const std::string packPath = m_strFolderPath + "\\" + data->szName;
    // The path as the check shows one: CP949 bytes are no text for a
    // terminal or a box.
    const std::string shown = CUpdatePackCheck::Shown(packPath);
    int src = m_pSource->OpenFile(data->szName, GENERIC_READ, 0);
    if (src == -1) {
        Fail(m_strMerging + ": " + shown + " cannot be read from the update");
        return false;
    }
    const uint32_t size = m_pSource->GetFileSize(src, nullptr);
    // A failure on the installed side names the installed pack: the file
    // the write went to.
    int dst = m_pDest->CreateWriteFile(packPath.c_str(), size);
    if (dst <= 0) {
        Fail(m_strInstalledPack + ": cannot make " + shown + " (from " + m_strMerging + ")");
        m_pSource->CloseFile(src);
        return false;
    }
    bool ok = true;
    std::vector<uint8_t> buffer(size < kCopyChunk ? size : kCopyChunk);
    for (uint32_t done = 0; ok && done < size;) {
        const uint32_t want = size - done < kCopyChunk ? size - done : kCopyChunk;
        uint32_t got = 0, put = 0;
        if (plat::TerminationSignal::Requested() != 0) {
            ok = false;  // given up below: the installed file stays as it was
        } else if (!m_pSource->ReadFile(src, buffer.data(), want, &got) || got != want) {
            Fail(m_strMerging + ": " + shown + ": short read from the update");
            ok = false;
        } else if (!m_pDest->WriteFile(dst, buffer.data(), got, &put) || put != got) {
            Fail(m_strInstalledPack + ": cannot write " + shown + " (from " + m_strMerging + ")");
            ok = false;
        }
        done += got;
    }
    m_pSource->CloseFile(src);
    // A copy that did not go through is given up: the installed pack keeps
    // the file it had.
    if (!ok)
        m_pDest->WriteFile(dst, nullptr, 0, nullptr);
    if (!m_pDest->CloseFile(dst) && ok) {
        Fail(m_strInstalledPack + ": cannot finish " + shown + " (from " + m_strMerging + ")");
        ok = false;
    }
    if (const std::string said = TakeLibraryReport(); ok && !said.empty())
        Say(m_strInstalledPack + ": " + shown + " (from " + m_strMerging + "): the pack library reports: " + said);
    return ok;
}

void CTavuPatchDlg::Fail(const std::string& what)
{
    const std::string line = WithReason(what, TakeLibraryReport());
    Say(line);
    if (m_strFailure.empty())
        m_strFailure = line;
}

std::string CTavuPatchDlg::FailureDetail() const
{
    return m_strFailure.empty() ? m_strMerging : m_strMerging + "\n" + m_strFailure;
}

std::string CTavuPatchDlg::Relative(const std::string& installed) const
{
    const std::string folder = plat::HostPath::ToHost(m_strInstall);
    if (installed.size() > folder.size() + 1 && installed.compare(0, folder.size(), folder) == 0 &&
        installed[folder.size()] == '/')
        return installed.substr(folder.size() + 1);
    return installed;
}
