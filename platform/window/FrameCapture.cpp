/*
 * Writes a presented frame as a PNG when TAVU_CAPTURE names a folder and either a capture was
 * requested or the present number is a multiple of TAVU_CAPTURE_EVERY. It records the last path
 * written and the count of files written.
 */
#include "platform/window/FrameCapture.h"

#include <cstdio>
#include <vector>

#include "platform/host/Settings.h"
#include "platform/image/PngFile.h"

namespace plat {

namespace {
bool g_requested = false;
std::string g_last;
uint64_t g_written = 0;
}  // namespace

bool FrameCapture::IsEnabled() { return Settings::Get("TAVU_CAPTURE") != nullptr; }

void FrameCapture::RequestNext()
{
    if (IsEnabled())
        g_requested = true;
}

void FrameCapture::OnPresent(const FrameView& frame, uint64_t n)
{
    const char* dir = Settings::Get("TAVU_CAPTURE");
    if (dir == nullptr)
        return;
    bool due = g_requested;
    auto every = Settings::GetInt("TAVU_CAPTURE_EVERY");
    if (every && *every > 0 && n % static_cast<uint64_t>(*every) == 0)
        due = true;
    if (!due)
        return;
    // The request is cleared even when the write fails, so a failed capture is not retried.
    g_requested = false;
    std::vector<uint8_t> rgb;
    PixelFormats::ToRgb(frame, rgb);
    std::string path = dir;
    // An empty folder leaves the bare file name, so the file is written relative to the current
    // directory.
    if (!path.empty() && path.back() != '/')
        path += '/';
    char name[40];
    // Zero-padded to six digits: present 42 gives frame-000042.png, and larger numbers simply grow
    // wider.
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(n));
    path += name;
    if (PngFile::WriteRgb(path, frame.width, frame.height, rgb)) {
        g_last = path;
        ++g_written;
    } else {
        std::fprintf(stderr, "[capture] cannot write %s\n", path.c_str());
    }
}

std::string FrameCapture::LastFile() { return g_last; }
uint64_t FrameCapture::FilesWritten() { return g_written; }

}  // namespace plat
