#pragma once
// Frame capture to PNG files, a test aid of both backends:
//   TAVU_CAPTURE=DIR        folder for the files "frame-NNNNNN.png", NNNNNN
//                           being the number of the present (from 1)
//   TAVU_CAPTURE_EVERY=N    write every N-th presented frame
// Without TAVU_CAPTURE_EVERY only requested frames are written: the capture
// key (F12) or a "capture" line of the scripted input asks for the next one.
#include <cstdint>
#include <string>

#include "platform/image/PixelFormat.h"

namespace plat {

class FrameCapture {
public:
    // Called by the window output for every presented frame.
    static void OnPresent(const FrameView& frame, uint64_t presentNumber);
    // The next presented frame is written (when TAVU_CAPTURE is set).
    static void RequestNext();
    static bool IsEnabled();
    // The file written last ("" when none).
    static std::string LastFile();
    static uint64_t FilesWritten();
};

}  // namespace plat
