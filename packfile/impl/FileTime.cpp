#include "packfile/impl/FileTime.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t EPOCH_DIFF_100NS = 11644473600LL * 10000000LL;

FILETIME FromUnix100ns(int64_t t)
{
    uint64_t v = static_cast<uint64_t>(t) + static_cast<uint64_t>(EPOCH_DIFF_100NS);
    return FILETIME{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)};
}

int64_t ToUnix100ns(const FILETIME& ft)
{
    uint64_t v = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return static_cast<int64_t>(v - static_cast<uint64_t>(EPOCH_DIFF_100NS));
}

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

}  // namespace

FILETIME FileTimeNow()
{
    // Reproducible packs: SOURCE_DATE_EPOCH (seconds since 1970) stands for
    // "now", so the same files give the same pack bytes on every run.
    if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        const long long secs = std::strtoll(fixed, &end, 10);
        if (end != fixed && *end == '\0' && secs >= 0 && secs < 4102444800LL)
            return FromUnix100ns(secs * 10000000LL);
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return FromUnix100ns(std::chrono::duration_cast<Ticks>(now).count());
}

FILETIME FileTimeFromHost(std::filesystem::file_time_type t)
{
    auto sys = std::filesystem::file_time_type::clock::to_sys(t);
    return FromUnix100ns(std::chrono::duration_cast<Ticks>(sys.time_since_epoch()).count());
}

std::filesystem::file_time_type FileTimeToHost(const FILETIME& ft)
{
    // Times from a pack can be anything: keep them between 1970 and 2100,
    // which the host's file clock (nanoseconds in 64 bits) can hold.
    constexpr int64_t YEAR_2100 = 4102444800LL * 10000000LL;
    int64_t t = std::clamp<int64_t>(ToUnix100ns(ft), 0, YEAR_2100);
    auto sys = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(t)));
    return std::filesystem::file_time_type::clock::from_sys(sys);
}
