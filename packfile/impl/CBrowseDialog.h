#pragma once
// The browse dialog over any file-system object: the user walks its folders
// and picks a file.  One dialog at a time: a second one asked for while one
// is open is refused.
#include <string>

#include "packfile/IFileManager.h"
#include "packfile/impl/CFileListCtrl.h"
#include "platform/dialog/BrowseWindow.h"

class CFileManagerBase;

class CBrowseDialog : public plat::BrowseWindowHost {
public:
    // The whole of IFileManager::BrowseDialog for an object that is open.
    // Damage to a pack's layout, which its listing would only leave out,
    // is said first (in a box over the dialog).
    static int Run(CFileManagerBase* fm, SFileDialogParam* param);

    // The caller's folder and name buffers take at most this many bytes.
    static constexpr int kBufferSize = 256;

private:
    CBrowseDialog(IFileManager* fm, SFileDialogParam* param) : m_pFM(fm), m_pParam(param) {}
    void FillFileList();
    void OnRowClick(int row, int column) override;
    void OnRowDoubleClick(int row) override;
    void OnUp() override;
    void OnOk() override;
    void OnCancel() override;
    bool IsFolderRow(int row) const { return row >= 0 && row < m_nFolderRows; }
    std::string CurrentDirectory();

    static bool s_bOpen;

    IFileManager* m_pFM;
    SFileDialogParam* m_pParam;
    plat::BrowseWindow* m_pWindow = nullptr;
    CFileListCtrl m_List;
    int m_nFolderRows = 0;
    std::string m_strFolder;  // chosen folder
    std::string m_strFile;    // chosen file name
};
