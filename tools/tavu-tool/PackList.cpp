// tavu-tool pack list: every entry under a folder of the pack.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PackShared.h"
#include "packfile/CPassedOverFolders.h"

namespace packtool {

namespace {

struct SListState {
    IFileManager* fm = nullptr;
    std::string prefix;               // the folders walked into, as shown, each with "\\"
    std::vector<std::size_t> starts;  // where each one's part begins
    long count = 0;
    CPassedOverFolders passedOver;
};

void ListEntry(int kind, const SPackFindData* d, void* user)
{
    auto* s = static_cast<SListState*>(user);
    s->passedOver.Visit(s->fm, kind, d);
    if (kind == FMENUM_ENTER && d != nullptr) {
        s->starts.push_back(s->prefix.size());
        s->prefix += ShownInPath(d->szName) + "\\";
        std::printf("d %10u %s\n", 0u, s->prefix.c_str());
        ++s->count;
    } else if (kind == FMENUM_LEAVE) {
        if (!s->starts.empty()) {
            s->prefix.resize(s->starts.back());
            s->starts.pop_back();
        }
    } else if (kind == FMENUM_FILE && d != nullptr) {
        std::printf("f %10u %s%s\n", d->nSize, s->prefix.c_str(), ShownInPath(d->szName).c_str());
        ++s->count;
    }
}

}  // namespace

int List(IFileManager* fm, const std::string& folder)
{
    std::vector<std::string> names = SplitPackPath(folder);
    if (!EnterFolders(fm, names, names.size(), false))
        return Fail("cannot list " + folder);
    SListState state;
    state.fm = fm;
    const bool whole = fm->EnumerateAll(&ListEntry, "*.*", &state) != 0;
    // A folder the walk passed over is not listed: said as a warning.
    if (whole)
        for (const std::vector<std::string>& passed : state.passedOver.Find(fm))
            g_reports.push_back(PassedOver(names, passed, "listed"));
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        g_lastReport.clear();
        g_reason = errno != 0 ? std::strerror(errno) : "a write failed";
        return Fail("cannot write the list");
    }
    // The first damage the walk met is what the pack lacks.
    if (!whole && !g_firstError.empty())
        g_lastReport = g_firstError;
    return whole ? 0 : Fail("cannot list all of the pack");
}

}  // namespace packtool
