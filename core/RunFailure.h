#pragma once
// Whether this run has met a failure it reported to the user: an assertion
// box, a pack that reported damage or a missing file, a damaged data file.
// The program then ends with a failure code, even when the player quits
// normally afterwards, so a scripted run never passes over a damaged data
// set.  Any thread may note one.
namespace runfailure {

void Note();
bool Noted();
// Forgets what was noted (tests).
void Clear();

}  // namespace runfailure
