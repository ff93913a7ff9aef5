#pragma once
// Result words of the services that answer in the COM style: 0 or above
// succeeded, negative failed.
#include <cstdint>

namespace plat {

using HResult = int32_t;

constexpr HResult HR_OK = 0;  // S_OK
constexpr HResult E_NOTIMPL = static_cast<HResult>(0x80004001u);
constexpr HResult E_FAIL = static_cast<HResult>(0x80004005u);

}  // namespace plat
