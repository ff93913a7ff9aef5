#pragma once
// Writes MPEG audio frames bit by bit, for tests and fuzz seeds: headers,
// Layer I and II frames with a correct CRC, Layer III frames with silent
// side information, and Layer III frames of given scale factors and
// quantised lines.
#include <cstdint>
#include <string>
#include <vector>

class CMp3FrameWriter {
public:
    struct Header {
        int version = 1;  // 1 MPEG-1, 0 lower sampling frequencies
        int layer = 2;    // 1 to 3 (0 writes the reserved layer bits 00)
        bool crc = true;  // protection bit 0, a CRC follows the header
        int bitrateIndex = 8;
        int sampleIndex = 0;  // 0 44.1, 1 48, 2 32 kHz (MPEG-1)
        int padding = 0;
        int mode = 0;  // 0 stereo, 1 joint, 2 dual, 3 single channel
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

    // One channel of one Layer III granule.  The lines are the quantised
    // values in the decoder's order (long blocks by frequency, short blocks
    // band by band with the three windows one after the other); each is -1,
    // 0 or 1 and they are coded in the count-1 region with table B, up to
    // the last non-zero one.  Scale factors are written with the given
    // lengths: MPEG-1 slen1 and slen2 (a pair of its scalefac_compress
    // table); the lower sampling frequencies the four partitions' lengths
    // (slen[3] 0 on the right channel of an intensity frame).
    struct Granule {
        int globalGain = 210;
        int blockType = 0;  // 0 long without window switching; 1 to 3 with it
        bool mixed = false;
        int subblockGain[3] = {0, 0, 0};
        bool scalefacScale = false;
        bool preflag = false;    // MPEG-1 only
        int intensityScale = 0;  // lower sampling frequencies, right channel of an intensity frame
        int slen[4] = {0, 0, 0, 0};
        int longSf[22] = {};
        int shortSf[3][13] = {};
        int lines[576] = {};
    };

    // A Layer III frame with its main data in the frame itself
    // (main_data_begin 0); granules[gr * channels + ch].  Empty when the
    // data does not fit the frame or a length has no scalefac_compress.
    static std::string Layer3Frame(const Header& h, const std::vector<Granule>& granules);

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
