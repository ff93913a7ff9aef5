#include "game/CPackCheck.h"

#include <filesystem>
#include <system_error>

#include "core/RunFailure.h"
#include "packfile/IFileManager.h"

namespace {

// The first report of the library while a check runs.
std::string g_PackCheckReport;

int CapturePackReport(int kind, const char* text, const char*)
{
    if (kind != FMCB_ERROR && kind != FMCB_USAGE)
        return 0;
    if (g_PackCheckReport.empty())
        g_PackCheckReport = text != nullptr && *text != '\0' ? text : "the pack library reports a failure";
    return 1;  // no box: the check reports it
}

}  // namespace

bool CPackCheck::OpenAndWalk(IFileManager* fm, const std::string& hostPath, std::string* why)
{
    std::string reason;
    g_PackCheckReport.clear();
    fm->SetCallback(&CapturePackReport);
    if (fm->Open(hostPath.c_str(), 0, 0) == 0) {
        std::error_code ec;
        if (!std::filesystem::exists(hostPath, ec))
            reason = "does not exist";
        else
            reason = "cannot be opened (" + g_PackCheckReport + ")";
    } else {
        // The library's walk checks the whole layout first (entries of no
        // known type, file data past the end, space claimed twice) and
        // reports the first damage, naming the entry.
        const bool whole = fm->EnumerateAll(nullptr, "*.*", nullptr) != 0;
        fm->SetRootDirectory();
        if (!g_PackCheckReport.empty())
            reason = "is damaged (" + g_PackCheckReport + ")";
        else if (!whole)
            reason = "is damaged (its folders do not walk whole)";
    }
    fm->SetCallback(nullptr);
    g_PackCheckReport.clear();
    if (why != nullptr)
        *why = reason;
    return reason.empty();
}

int CPackCheck::OnRunReport(int kind, const char*, const char*)
{
    if (kind == FMCB_ERROR || kind == FMCB_USAGE)
        runfailure::Note();
    return 0;  // the library shows its own box
}
