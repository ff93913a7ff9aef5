#include "game/CPackCheck.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/PrintableText.h"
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

struct SPackWalk {
    uint64_t length = 0;
    std::vector<std::string> folders;  // the folders being walked
    std::string damaged;               // the first file whose data is not in the pack
};

void VisitPackEntry(int kind, const SPackFindData* data, void* user)
{
    auto* walk = static_cast<SPackWalk*>(user);
    if (kind == FMENUM_ENTER && data != nullptr) {
        walk->folders.emplace_back(data->szName);
    } else if (kind == FMENUM_LEAVE) {
        if (!walk->folders.empty())
            walk->folders.pop_back();
    } else if (kind == FMENUM_FILE && data != nullptr && walk->damaged.empty()) {
        if (data->nSize > 0 && (data->n64Position > walk->length || walk->length - data->n64Position < data->nSize)) {
            std::string path;
            for (const std::string& f : walk->folders)
                path += f + "\\";
            walk->damaged = PrintableShort(path + data->szName, 200);
        }
    }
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
        std::error_code ec;
        SPackWalk walk;
        walk.length = std::filesystem::file_size(hostPath, ec);
        fm->EnumerateAll(&VisitPackEntry, "*.*", &walk);
        fm->SetRootDirectory();
        if (!g_PackCheckReport.empty())
            reason = "is damaged (" + g_PackCheckReport + ")";
        else if (!walk.damaged.empty())
            reason = "is damaged (the data of " + walk.damaged + " lies past its end)";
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
