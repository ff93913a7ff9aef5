#pragma once
// The unit parameter texts of the data set: "Param1.txt" .. "Param3.txt"
// (difficulty 0 .. 2), one line per fighter type with its hit points and
// all fourteen attack groups and the last group.
#include <string>

// The text of one difficulty (CR LF line ends).
std::string MakeParamText(int difficulty);
