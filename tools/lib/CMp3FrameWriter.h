#pragma once
// Writes MPEG audio frames bit by bit, for tests and fuzz seeds: headers,
// Layer I and II frames with a correct CRC, and Layer III frames with
// silent side information.
#include <cstdint>
#include <string>
#include <vector>

class CMp3FrameWriter {
public:
    struct Header {
        int version = 1;       // 1 MPEG-1, 0 lower sampling frequencies
        int layer = 2;         // 1 to 3 (0 writes the reserved layer bits 00)
        bool crc = true;       // protection bit 0, a CRC follows the header
        int bitrateIndex = 8;
        int sampleIndex = 0;   // 0 44.1, 1 48, 2 32 kHz (MPEG-1)
        int padding = 0;
        int mode = 0;          // 0 stereo, 1 joint, 2 dual, 3 single channel
        int modeExt = 0;
    };
    // One Layer I or II frame in which every coded subband of every channel
    // has the same allocation, selection information, scale factor and
    // sample code.  corruptCrc stores a wrong checksum.
    struct Body {
        int allocation = 3;
        int scfsi = 0;
        int scaleIndex = 10;
        unsigned sample = 5;
        bool corruptCrc = false;
    };

    static uint32_t HeaderWord(const Header& h);
    // Frame length in bytes, header included.
    static int FrameLength(const Header& h);
    static std::string Layer12Frame(const Header& h, const Body& b);
    // A Layer III frame whose granules hold no data: silence.
    static std::string Layer3SilentFrame(const Header& h);
    // A frame with the header and then the given body bytes (cut or padded
    // with zeros to the frame length).
    static std::string RawFrame(const Header& h, const std::string& body);

    // Bit writer.
    void Put(unsigned value, int bits);
    std::string Bytes() const;
    size_t BitCount() const { return m_bits.size(); }

private:
    std::vector<bool> m_bits;
};
