#pragma once
// The version of the system's media runtime, asked once at start-up before
// the game opens its window (in place of the DirectX set-up library's
// version query).  The SDL backend answers a supported version (7.0, as the
// game counts them: 0x40007); headless answers the same unless a test sets
// another answer, so every outcome of the start-up check can be exercised.
#include <cstdint>

namespace plat {

class MediaVersion {
public:
    enum class Status {
        Ok,         // version and revision are set
        NoLibrary,  // the runtime's set-up library is missing
        NoVersion,  // the library gave no version (a zero answer)
    };
    static constexpr uint32_t kSupported = 0x40007;

    static Status Query(uint32_t& version, uint32_t& revision);

    // Headless: the answer of the next queries (tests).
    static void SetHeadlessAnswer(Status status, uint32_t version);
    static void ClearHeadlessAnswer();
};

}  // namespace plat
