#pragma once
// A text from a data file made fit for a box or a log line: every byte
// outside printable ASCII written as \xNN, and cut after a few characters
// with "..." (a damaged file can put a kilobyte of raw bytes where a name
// belongs).
#include <cstddef>
#include <string>
#include <string_view>

std::string PrintableShort(std::string_view text, std::size_t maxChars = 32);
