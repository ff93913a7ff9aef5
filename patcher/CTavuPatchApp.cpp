/*
 * Runs the dialog modally and turns how it ended into the process status, checking a termination
 * signal first, then a completed update, headless mode and failure.
 */
#include "patcher/CTavuPatchApp.h"

#include "patcher/CTavuPatchDlg.h"
#include "platform/dialog/Platform.h"
#include "platform/host/TerminationSignal.h"

int CTavuPatchApp::InitInstance()
{
    CTavuPatchDlg dlg;
    dlg.DoModal();
    if (plat::TerminationSignal::Requested() != 0)
        return plat::TerminationSignal::ExitCode();
    if (dlg.IsDone())
        return 0;
    if (plat::Platform::IsHeadless())
        return 1;
    return dlg.HasFailed() ? 1 : 0;
}
