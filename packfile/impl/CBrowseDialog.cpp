/*
 * Runs the browse dialog over an open file-system object. Run refuses when another dialog is up,
 * saves the caller's folder (as a position and as a path) and owner window, builds the dialog and
 * its window, fills the list and blocks in the window until End is called. FillFileList puts
 * folder rows first and counts them in m_nFolderRows, so any row below that count is a folder.
 * Clicks, double-clicks and OK set m_strFile and m_strFolder. Afterwards Run copies the choice out
 * only on success and restores the owner window and, when asked or on cancel, the folder.
 */
#include "packfile/impl/CBrowseDialog.h"

#include <cstring>

#include "packfile/impl/CFileManagerBase.h"
#include "packfile/impl/PackEntries.h"

// Set on entry to Run and cleared before it returns, so a Run called while a dialog is showing
// returns 0 at once.
bool CBrowseDialog::s_bOpen = false;

namespace {

// Copies at most kBufferSize - 1 = 255 bytes and a NUL; a 300-byte path keeps its first 255 bytes.
// A null destination is left alone.
void CopyOut(char* dst, const std::string& src)
{
    if (dst == nullptr)
        return;
    const size_t n = src.size() < CBrowseDialog::kBufferSize - 1 ? src.size() : CBrowseDialog::kBufferSize - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

}  // namespace

std::string CBrowseDialog::CurrentDirectory()
{
    // Zero-filled, so a failing GetCurrentDirectory yields "".
    char buf[kBufferSize] = {};
    m_pFM->GetCurrentDirectory(255, buf);
    // Forces a terminator in case the call filled the buffer to its end.
    buf[kBufferSize - 1] = '\0';
    return buf;
}

int CBrowseDialog::Run(CFileManagerBase* fm, SFileDialogParam* param)
{
    if (fm == nullptr || param == nullptr || !fm->IsOpen() || s_bOpen)
        return 0;
    s_bOpen = true;
    // The restore below tries the position first and falls back to the path.
    const uint64_t before = fm->GetCurrentFolderPosition();
    char folderBefore[kBufferSize] = {};
    fm->GetCurrentDirectory(kBufferSize - 1, folderBefore);
    void* owner = fm->GetOwnerWindow();

    CBrowseDialog dlg(fm, param);
    plat::BrowseWindow window(param->hOwner, param->bOpen ? "Open" : "Write", &dlg);
    window.SetNameEncoding(fm->GetType() == FM_TYPE_PACK ? plat::TextEncoding::Cp949 : plat::TextEncoding::Utf8);
    dlg.m_pWindow = &window;
    dlg.m_List.Attach(&window);
    // While the window runs, the object's boxes (such as CheckLayout's) take the dialog window as
    // owner; the old owner returns at 484.
    fm->SetOwnerWindow(window.Handle());
    fm->CheckLayout();
    dlg.FillFileList();
    const bool ok = window.Run();
    fm->SetOwnerWindow(owner);

    // On cancel the caller's buffers stay untouched.
    if (ok) {
        CopyOut(param->pszFolder, dlg.m_strFolder);
        CopyOut(param->pszFile, dlg.m_strFile);
    }
    // Back to where the caller was: a pack by its folder block, a disk folder
    // by its path.
    if ((param->bRestoreFolder || !ok) && !fm->SetCurrentFolderPosition(before) && folderBefore[0] != '\0')
        fm->SetCurrentDirectory(folderBefore);
    s_bOpen = false;
    return ok ? 1 : 0;
}

void CBrowseDialog::FillFileList()
{
    // A null or empty filter lists all files.
    const char* filter = m_pParam->pszFilter != nullptr && m_pParam->pszFilter[0] != '\0' ? m_pParam->pszFilter : "*.*";
    m_pWindow->SetFilterText(filter);
    m_pWindow->SetFolderText(CurrentDirectory());
    m_List.DeleteAllItems();
    m_nFolderRows = 0;
    // A pack folder named "Z:" cannot be entered by its name (that is the
    // root), as ".." is not entered as a folder of its own: neither is listed.
    const bool pack = m_pFM->GetType() == FM_TYPE_PACK;
    SPackFindData d{};
    // Folders come from a "*.*" pass, so they stay reachable whatever the filter; the second pass
    // applies the filter and skips folders. Each pass stops after 100000 entries.
    SPackFind find = m_pFM->FindFirstFile("*.*", &d);
    for (int guard = 0; find.bFound && guard < 100000; ++guard) {
        // Names beginning with '.' are not listed, "." and ".." included.
        if (d.byType == PACK_OBJ_FOLDER && d.szName[0] != '.' && !(pack && IsRootName(d.szName))) {
            // The brackets mark the row; OnRowDoubleClick strips them again.
            m_List.AddRow('[' + std::string(d.szName) + ']', "[Folder] ", CFileListCtrl::TimeText(d.ftLastWrite));
            ++m_nFolderRows;
        }
        if (!m_pFM->FindNextFile(&find, &d))
            break;
    }
    m_pFM->FindClose(&find);
    find = m_pFM->FindFirstFile(filter, &d);
    for (int guard = 0; find.bFound && guard < 100000; ++guard) {
        if (d.byType != PACK_OBJ_FOLDER)
            m_List.AddRow(d.szName, CFileListCtrl::SizeText(d.nSize), CFileListCtrl::TimeText(d.ftLastWrite));
        if (!m_pFM->FindNextFile(&find, &d))
            break;
    }
    m_pFM->FindClose(&find);
    m_List.Show();
}

void CBrowseDialog::OnRowClick(int row, int column)
{
    m_List.Select(row, column);
    // Only file rows set a name; clicking a folder row or outside the list clears it.
    if (row >= m_nFolderRows && row < m_List.RowCount()) {
        m_strFile = m_List.NameOf(row);
        m_pWindow->SetNameText(m_strFile);
        m_strFolder = CurrentDirectory();
    } else {
        m_strFile.clear();
        m_pWindow->SetNameText("");
    }
}

void CBrowseDialog::OnRowDoubleClick(int row)
{
    if (row < 0 || row >= m_List.RowCount())
        return;
    // A file row acts as a click followed by OK.
    if (!IsFolderRow(row)) {
        OnRowClick(row, 0);
        m_pWindow->End(true);
        return;
    }
    if (!m_pParam->bAllowMove)
        return;
    std::string name = m_List.NameOf(row);
    // "[data]" becomes "data".
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    // The result is not checked; the list is refilled either way.
    m_pFM->SetCurrentDirectory(name.c_str());
    FillFileList();
}

void CBrowseDialog::OnUp()
{
    if (!m_pParam->bAllowMove)
        return;
    // The name is cleared because the selection no longer belongs to the new listing.
    m_pFM->SetCurrentDirectory("..");
    FillFileList();
    m_pWindow->SetNameText("");
    m_strFile.clear();
}

void CBrowseDialog::OnOk()
{
    // Takes whatever name is typed; an empty name keeps the dialog open. Without an earlier click
    // the folder is the current one.
    m_strFile = m_pWindow->NameText();
    if (!m_strFile.empty()) {
        if (m_strFolder.empty())
            m_strFolder = CurrentDirectory();
        m_pWindow->End(true);
    }
}

void CBrowseDialog::OnCancel() { m_pWindow->End(false); }
