#include "patcher/CTavuPatchApp.h"

#include "patcher/CTavuPatchDlg.h"
#include "platform/Platform.h"

int CTavuPatchApp::InitInstance()
{
    CTavuPatchDlg dlg;
    dlg.DoModal();
    if (dlg.IsDone())
        return 0;
    if (plat::Platform::IsHeadless())
        return 1;
    return dlg.HasFailed() ? 1 : 0;
}
