#pragma once
// CRC-16 of MPEG audio frames: polynomial 0x8005, initial value 0xFFFF.
#include <cstdint>

// Adds the n low bits of value, most significant first.
void Crc16AddBits(uint16_t& accumulator, unsigned value, int n);
