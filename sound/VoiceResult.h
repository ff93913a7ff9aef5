/*
 * Narration result codes as signed 32-bit values; SUCCEEDED and FAILED test only the sign.
 */
#pragma once
// Result codes of the narration player (the values its callers expect).
#include <cstdint>

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT DS_NO_VIRTUALIZATION = 0x0878000A;
// The casts make literals with the top bit set negative, so they fail; DS_NO_VIRTUALIZATION is
// positive and counts as success.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT DSERR_GENERIC = E_FAIL;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
