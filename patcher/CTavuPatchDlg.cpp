#include "patcher/CTavuPatchDlg.h"

#include <cstdio>
#include <vector>

#include "patcher/CPackLibLoader.h"
#include "platform/DialogWindow.h"
#include "platform/HostFileCopy.h"
#include "platform/HostPath.h"
#include "platform/MessageBox.h"
#include "platform/Module.h"
#include "platform/RegistryStore.h"

namespace {

// The game's program and pack library on this system.
constexpr const char* kGameProgram = "Tavu";
constexpr int kDataFiles = 30;
constexpr uint32_t kCopyChunk = 1u << 20;

// A path the patcher built, in host form, with each part matched to the
// folder's entries without regard to case ("Music.pk2" finds "music.pk2").
std::string Host(const std::string& path)
{
    return plat::HostPath::ResolveNoCase(plat::HostPath::ToHost(path));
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
    if (!plat::RegistryStore::QueryString("Software\\Nalvex\\Tavu", "InstallPath", &folder))
        return;
    m_strInstall = folder;
    m_strStatus = folder;
    m_bInstalled = plat::HostPath::FileExists(Host(folder + "\\" + kGameProgram));
}

void CTavuPatchDlg::GetOwnFolder()
{
    m_szOwnFolder = plat::HostPath::ProgramFolder();
}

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

void CTavuPatchDlg::Box(const char* text)
{
    plat::MessageBox(m_pWindow != nullptr ? m_pWindow->Handle() : nullptr, text, "TavuPatch", plat::MB_OK);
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
    ShowStatus(install + "/" + kGameProgram);
    if (!m_bInstalled) {
        Box("Tavu 게임 경로를 찾을 수가 없습니다. 게임을 인스톨 해주십시오");
        m_bFailed = true;
        return;
    }
    if (m_bDone) {
        Box("이미 업데이트 완료!");
        return;
    }
    m_bFailed = true;  // until the last step
    SetPos(50);
    if (!CopyUpdateFile(m_szOwnFolder + "Updata\\" + kGameProgram, install + "\\" + kGameProgram))
        return;
    for (int i = 0; i < kDataFiles; ++i) {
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
        SetPos(0);
        if (!MergePack(pack)) {
            Box("파일 복사 실패!");
            return;
        }
    }
    Box("업데이트 완료");
    m_bDone = true;
    m_bFailed = false;
}

bool CTavuPatchDlg::MergePack(const char* name)
{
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
    m_pSource->EnumerateAll(&CountCallback, "*.*", this);
    SetRange(m_nFileCount);
    m_pSource->EnumerateAll(&CopyCallback, "*.*", this);
    loader.Release(m_pDest);
    loader.Release(m_pSource);
    m_pDest = m_pSource = nullptr;
    loader.Free();
    // A merge stopped part-way is a failure: the pack holds part of the update.
    return !m_bAbort;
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
        if (data == nullptr || !self->CopyOneFile(data))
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
    int src = m_pSource->OpenFile(data->szName, GENERIC_READ, 0);
    if (src == -1) {
        std::fprintf(stderr, "TavuPatch: %s cannot be read from the update\n", packPath.c_str());
        return false;
    }
    const uint32_t size = m_pSource->GetFileSize(src, nullptr);
    int dst = m_pDest->CreateWriteFile(packPath.c_str(), size);
    if (dst == -1) {
        std::fprintf(stderr, "TavuPatch: %s cannot be written into the installed pack\n", packPath.c_str());
        m_pSource->CloseFile(src);
        return false;
    }
    bool ok = true;
    std::vector<uint8_t> buffer(size < kCopyChunk ? size : kCopyChunk);
    for (uint32_t done = 0; ok && done < size;) {
        const uint32_t want = size - done < kCopyChunk ? size - done : kCopyChunk;
        uint32_t got = 0, put = 0;
        if (!m_pSource->ReadFile(src, buffer.data(), want, &got) || got != want) {
            std::fprintf(stderr, "TavuPatch: %s: short read from the update\n", packPath.c_str());
            ok = false;
        } else if (!m_pDest->WriteFile(dst, buffer.data(), got, &put) || put != got) {
            std::fprintf(stderr, "TavuPatch: %s: short write into the installed pack\n", packPath.c_str());
            ok = false;
        }
        done += got;
    }
    m_pSource->CloseFile(src);
    if (!m_pDest->CloseFile(dst) && ok) {
        std::fprintf(stderr, "TavuPatch: %s: the installed pack refused the file\n", packPath.c_str());
        ok = false;
    }
    return ok;
}
