#pragma once
// The MP3 player's last error code.  The decoder's readers set it on their
// own failures; the player functions reset it on entry.  Read and written by
// the game thread and the decoding thread, so it is atomic.
#include <atomic>

enum MP3_ERROR : int {
    MP3_ERROR_NONE = 0,
    MP3_ERROR_EXCEPTION = 1,  // an exception or an allocation failure inside an operation
    MP3_ERROR_STATE = 2,      // no player, or not allowed in the current state
    MP3_ERROR_FILE = 3,       // cannot open, read or reposition the file, or no valid frame header
    MP3_ERROR_OUTPUT = 5,     // the output cannot be created or failed while writing
};

extern std::atomic<int> g_nMp3Error;
