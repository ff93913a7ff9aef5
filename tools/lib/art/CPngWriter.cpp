/*
 * Builds a whole PNG in memory from 16-bit pixels: 8-bit RGB scanlines, each led by filter byte 0,
 * go into a zlib stream of stored deflate blocks with an Adler-32 trailer, framed as IHDR, IDAT
 * and IEND chunks each closed by a CRC-32. Write calls Encode and passes the bytes to
 * plat::FileReplace::Writer in Open, Write, Commit order, copying its error text on failure.
 */
#include "tools/lib/art/CPngWriter.h"

#include "platform/host/FileReplace.h"

namespace {

uint32_t Crc(const uint8_t* p, std::size_t n, uint32_t crc = 0xFFFFFFFFu)
{
    // The table is filled on the first call from the reflected CRC-32 polynomial PNG uses; callers
    // invert the result, so a chunk's CRC is Crc(...) ^ 0xFFFFFFFF.
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    for (std::size_t i = 0; i < n; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void Be32(std::vector<uint8_t>& o, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Chunk(std::vector<uint8_t>& o, const char* type, const std::vector<uint8_t>& data)
{
    Be32(o, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and data but not the length field just written.
    std::size_t start = o.size();
    o.insert(o.end(), type, type + 4);
    o.insert(o.end(), data.begin(), data.end());
    Be32(o, Crc(o.data() + start, o.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<uint8_t> CPngWriter::Encode(const uint16_t* pixels, int width, int height, int pitch, bool is565)
{
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        // Filter type 0 (none) opens each scanline.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            uint16_t v = pixels[static_cast<std::size_t>(y) * pitch + x];
            int r, g, b;
            if (is565) {
                r = (v >> 11) & 31;
                g = (v >> 5) & 63;
                b = v & 31;
                // Widening repeats the top bits so full scale stays full: green 63 becomes 252 | 3
                // = 255, and a 5-bit 31 becomes 248 | 7 = 255.
                g = (g << 2) | (g >> 4);
            } else {
                r = (v >> 10) & 31;
                g = (v >> 5) & 31;
                b = v & 31;
                g = (g << 3) | (g >> 2);
            }
            raw.push_back(static_cast<uint8_t>((r << 3) | (r >> 2)));
            raw.push_back(static_cast<uint8_t>(g));
            raw.push_back(static_cast<uint8_t>((b << 3) | (b >> 2)));
        }
    }
    // zlib stream of stored blocks.
    std::vector<uint8_t> z = {0x78, 0x01};
    std::size_t at = 0;
    // A do-while, so even an empty image gets one final stored block; each block header is the
    // final flag, then LEN and its complement NLEN, low byte first, and a stored block holds at
    // most 65535 bytes.
    do {
        std::size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n & 0xFF));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n & 0xFF));
        z.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes, written big-endian as the zlib trailer.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Be32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Be32(ihdr, static_cast<uint32_t>(width));
    Be32(ihdr, static_cast<uint32_t>(height));
    // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace all 0.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

bool CPngWriter::Write(const std::string& hostPath, const uint16_t* pixels, int width, int height, int pitch,
                       bool is565, std::string* error)
{
    std::vector<uint8_t> png = Encode(pixels, width, height, pitch, is565);
    plat::FileReplace::Writer out(hostPath, true);
    if (out.Open() && out.Write(png.data(), png.size()) && out.Commit())
        return true;
    if (error != nullptr)
        *error = out.Error();
    return false;
}
