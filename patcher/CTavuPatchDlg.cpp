#include "patcher/CTavuPatchDlg.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "patcher/CPackLibLoader.h"
#include "patcher/CUpdatePackCheck.h"
#include "platform/host/HostFileCopy.h"
#include "platform/host/HostPath.h"
#include "platform/host/Module.h"
#include "platform/host/RegistryStore.h"
#include "platform/host/TerminationSignal.h"
#include "platform/ui/DialogWindow.h"
#include "platform/ui/MessageBox.h"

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

int OnLibraryReport(int kind, const char* text, const char*)
{
    if (kind == FMCB_REASON) {
        g_pendingReason = text != nullptr ? text : "";
        return 0;
    }
    if (kind != FMCB_ERROR && kind != FMCB_USAGE)
        return 0;
    // The first report of a failure says what went wrong; those after it
    // ("폴더 생성 실패.") what could then not be done.
    if (g_libraryReport.empty())
        g_libraryReport = text != nullptr ? text : "";
    if (g_libraryReason.empty())
        g_libraryReason = g_pendingReason;
    g_pendingReason.clear();
    return 1;
}

// Why the last operation failed, as the library reported it since the last
// call ("" when it said nothing).
std::string TakeLibraryReport()
{
    std::string why = std::exchange(g_libraryReason, std::string());
    std::string report = std::exchange(g_libraryReport, std::string());
    g_pendingReason.clear();
    // The library's own words ("파일쓰기 실패! 파일이 손상 된듯하다.") only
    // when the system gave no reason: they would call a full disk damage.
    return why.empty() ? report : why;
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
    ShowStatus(m_strStatus);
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

void CTavuPatchDlg::ShowStatus(const std::string& text)
{
    m_strStatus = text;
    if (m_pWindow != nullptr)
        m_pWindow->SetStatus(text);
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
    const std::string shown = detail.empty() ? std::string(text) : std::string(text) + "\n" + detail;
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
            std::fprintf(stderr, "TavuPatch: cannot remove %s\n",
                         plat::HostFileCopy::TempName(InstalledPath(f)).c_str());
}

bool CTavuPatchDlg::CheckUpdate()
{
    std::vector<std::string> required{kGameProgram};
    for (int i = 0; i < kDataFiles; ++i)
        required.push_back("res\\" + std::to_string(i) + ".dat");
    for (const std::string& f : required) {
        std::string error;
        if (Stopped())
            return false;
        if (!plat::HostFileCopy::CheckReadable(UpdatePath(f), &error)) {
            if (Stopped())
                return false;
            std::fprintf(stderr, "TavuPatch: the update is not complete: %s; nothing was changed\n", error.c_str());
            Box("파일 복사를 실패 하였습니다.", error);
            return false;
        }
    }
    for (const char* pack : {"Music.pk2", "Tavu.pk2"}) {
        if (!plat::HostPath::FileExists(UpdatePath(pack)))
            continue;
        if (!CheckPack(pack)) {
            if (Stopped())
                return false;
            std::fprintf(stderr, "TavuPatch: %s; nothing was changed\n", m_strProblem.c_str());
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
    IFileManager* source = loader.CreateObject(m_strMerging, FM_TYPE_PACK, 0);
    IFileManager* dest = source != nullptr ? loader.CreateObject(destPath, FM_TYPE_PACK, 1) : nullptr;
    if (source == nullptr) {
        m_strProblem = "the update pack " + m_strMerging + " cannot be opened";
    } else if (dest == nullptr) {
        m_strProblem = "the installed pack " + destPath + " cannot be opened for writing";
        m_strMerging = destPath;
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
        std::fprintf(stderr,
                     "TavuPatch: signal %d: the update stops after the step under way; every installed file is "
                     "old or new, and running the patcher again completes the update\n",
                     sig);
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
    std::fprintf(stderr, "TavuPatch: %s\n", error.c_str());
    Box("파일 복사를 실패 하였습니다.");
    return false;
}

void CTavuPatchDlg::DoUpdate()
{
    const std::string& install = m_strInstall;
    if (!install.empty())
        ShowStatus(install + "/" + kGameProgram);
    if (!m_bInstalled) {
        std::fprintf(stderr, "TavuPatch: %s\n", m_strInstallProblem.c_str());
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
    if (Stopped() || !CopyUpdateFile(m_szOwnFolder + "Updata\\" + kGameProgram, install + "\\" + kGameProgram))
        return;
    for (int i = 0; i < kDataFiles; ++i) {
        if (Stopped())
            return;
        SetPos(0);
        SetPos(50);
        char rel[32];
        std::snprintf(rel, sizeof rel, "res\\%d.dat", i);
        ShowStatus(install + "/" + plat::HostPath::ToHost(rel));
        if (!CopyUpdateFile(m_szOwnFolder + "Updata\\" + rel, install + "\\" + rel))
            return;
    }
    ShowStatus(install);
    for (const char* pack : {"Music.pk2", "Tavu.pk2"}) {
        if (!plat::HostPath::FileExists(Host(m_szOwnFolder + "\\Updata\\" + pack)))
            continue;
        if (Stopped())
            return;
        SetPos(0);
        if (!MergePack(pack)) {
            if (!Stopped())
                Box("파일 복사 실패!", m_strFailure.empty() ? m_strMerging : m_strMerging + "\n" + m_strFailure);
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
    CPackLibLoader loader;
    if (!loader.Load(m_szOwnFolder + plat::Module::LibraryFileName("VekFileManager"))) {
        std::fprintf(stderr, "TavuPatch: %s\n", plat::Module::LastError().c_str());
        loader.Free();
        return false;
    }
    const std::string destPath = Host(m_strInstall + "\\res\\" + name);
    ShowStatus(destPath);
    m_pDest = loader.CreateObject(destPath, FM_TYPE_PACK, 1);
    if (m_pDest == nullptr) {
        std::fprintf(stderr, "TavuPatch: the installed pack %s cannot be opened for writing\n", destPath.c_str());
        loader.Free();
        return false;
    }
    const std::string sourcePath = Host(m_szOwnFolder + "\\Updata\\" + name);
    m_strMerging = sourcePath;
    m_pSource = loader.CreateObject(sourcePath, FM_TYPE_PACK, 0);
    if (m_pSource == nullptr) {
        std::fprintf(stderr, "TavuPatch: the update pack %s cannot be opened\n", sourcePath.c_str());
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
        std::fprintf(stderr, "TavuPatch: the update pack %s is damaged%s%s%s\n", sourcePath.c_str(),
                     why.empty() ? "" : ": ", why.c_str(), m_nFileIndex == 0 ? "; nothing of it was merged" : "");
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
        std::fprintf(stderr, "TavuPatch: %s: %s (from %s): the pack library reports: %s\n", m_strInstalledPack.c_str(),
                     shown.c_str(), m_strMerging.c_str(), said.c_str());
    return ok;
}

void CTavuPatchDlg::Fail(const std::string& what)
{
    const std::string line = WithReason(what, TakeLibraryReport());
    std::fprintf(stderr, "TavuPatch: %s\n", line.c_str());
    if (m_strFailure.empty())
        m_strFailure = line;
}
