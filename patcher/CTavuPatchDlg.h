#pragma once
// The patcher's one dialog: it finds the installed game through the
// registry, and its start button copies the update from "Updata" beside the
// patcher into the installed folder and merges the updated packs into the
// installed ones file by file.
#include <string>

#include "packfile/IFileManager.h"

namespace plat {
class DialogWindow;
}
class CPackLibLoader;

class CTavuPatchDlg {
public:
    enum { IDC_PROGRESS = 1000, IDC_STATUS = 1001, IDC_START = 3, IDC_EXIT = 2 };

    CTavuPatchDlg() = default;
    // Runs the dialog until it closes.
    int DoModal();

    // The parts of the dialog, callable on their own (tests run them with no
    // window).
    bool OnInitDialog();
    void ReadInstallPath();
    void GetOwnFolder();
    void DoUpdate();
    bool CopyUpdateFile(const std::string& source, const std::string& destination);
    bool MergePack(const char* name);
    // Before the first copy: every required file of the update can be read,
    // each update pack opens, walks whole and reads, and the installed pack
    // it goes into opens for writing and can take all of it (CUpdatePackCheck).
    // False (with its box) when not.
    bool CheckUpdate();
    // What the box of a failed merge names: the update pack and what failed.
    std::string FailureDetail() const;

    bool IsInstalled() const { return m_bInstalled; }
    bool IsDone() const { return m_bDone; }
    // An update was started and did not complete.
    bool HasFailed() const { return m_bFailed; }
    const std::string& InstallFolder() const { return m_strInstall; }
    // Why the game does not count as installed ("" when it does).
    const std::string& InstallProblem() const { return m_strInstallProblem; }
    const std::string& OwnFolder() const { return m_szOwnFolder; }
    void SetOwnFolder(const std::string& folder) { m_szOwnFolder = folder; }
    const std::string& Status() const { return m_strStatus; }
    int Progress() const { return m_nProgress; }
    int ProgressHigh() const { return m_nProgressHigh; }

private:
    static void CountCallback(int kind, const SPackFindData* data, void* user);
    static void CopyCallback(int kind, const SPackFindData* data, void* user);
    bool CopyOneFile(const SPackFindData* data);
    // A file of the merge failed: said on stderr with the pack library's
    // reason, and kept (the first of a merge) for the merge's box.
    void Fail(const std::string& what);
    bool CheckPack(const char* name);
    // A termination signal was noted (said once on stderr): the update goes
    // no further than the step under way (the check, a copy, one file of a
    // merge), so each installed file is old or new and a rerun completes it.
    bool Stopped();
    // The temporary files of copies a kill cut short.
    void RemoveLeftovers();
    std::string UpdatePath(const std::string& relative) const;
    std::string InstalledPath(const std::string& relative) const;
    // The status line; said: what a dialog without a window prints for it
    // ("" for nothing).
    void ShowStatus(const std::string& text, const std::string& said = "");
    // An installed file's path within the installed folder.
    std::string Relative(const std::string& installed) const;
    // Two names the patcher takes for one on the way to base\relative (the
    // folder that holds them and both names), "" when there are none.
    static std::string NameClash(const std::string& base, const std::string& relative);
    void SetRange(int high);
    void SetPos(int pos);
    // The text as the system words it, and on a line of its own what it
    // is about.
    void Box(const char* text, const std::string& detail = "");

    plat::DialogWindow* m_pWindow = nullptr;
    bool m_bAbort = false;
    std::string m_strFolderPath;
    IFileManager* m_pSource = nullptr;
    IFileManager* m_pDest = nullptr;
    int m_nFileIndex = 0;
    int m_nFileCount = 0;
    std::string m_szOwnFolder;  // ends with "/"
    std::string m_strInstall;   // as the registry names it
    std::string m_strInstallProblem;
    std::string m_strMerging;        // the update pack being merged or checked (messages)
    std::string m_strProblem;        // what the check of a pack found
    std::string m_strInstalledPack;  // the installed pack being merged into
    std::string m_strFailure;        // what failed in the merge, with its reason
    bool m_bInstalled = false;
    bool m_bDone = false;
    bool m_bFailed = false;
    bool m_bStopReported = false;
    std::string m_strStatus;
    int m_nProgress = 0;
    int m_nProgressHigh = 100;
};
