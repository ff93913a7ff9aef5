/*
 * Holds the shared last-error code, starting with no error.
 */
#include "sound/Mp3Error.h"

std::atomic<int> g_nMp3Error{MP3_ERROR_NONE};
