/*
 * Answers the start-up media version query with the supported version, unless a headless run has a
 * test answer stored in the atomics, which then replaces it.
 */
#include "platform/window/MediaVersion.h"

#include <atomic>

#include "platform/dialog/Platform.h"

namespace plat {

namespace {
std::atomic<bool> s_set{false};
std::atomic<int> s_status{0};
std::atomic<uint32_t> s_version{MediaVersion::kSupported};
}  // namespace

MediaVersion::Status MediaVersion::Query(uint32_t& version, uint32_t& revision)
{
    version = kSupported;
    revision = 0;
    if (Platform::IsHeadless() && s_set.load()) {
        Status st = static_cast<Status>(s_status.load());
        // Any status other than Ok reports version 0, and an Ok answer with version 0 becomes
        // NoVersion; revision stays 0 in every case.
        version = st == Status::Ok ? s_version.load() : 0;
        if (st == Status::Ok && version == 0)
            st = Status::NoVersion;
        return st;
    }
    return Status::Ok;
}

void MediaVersion::SetHeadlessAnswer(Status status, uint32_t version)
{
    s_status.store(static_cast<int>(status));
    s_version.store(version);
    s_set.store(true);
}

void MediaVersion::ClearHeadlessAnswer() { s_set.store(false); }

}  // namespace plat
