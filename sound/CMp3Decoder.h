#pragma once
// Decodes a music file frame by frame with the game's decoder core, outside
// the playback thread: the frame reader, the Layer I/II readers or the Layer
// III decoder, and the synthesis filters, feeding one output.  Holds one
// frame of the file at a time.
#include <cstdint>
#include <memory>

class IFileManager;
class CMp3Stream;
class CMp3Header;
class CMp3Synth;
class CMp3Layer3;
class CMp3Output;

class CMp3Decoder {
public:
    CMp3Decoder();
    ~CMp3Decoder();
    CMp3Decoder(const CMp3Decoder&) = delete;
    CMp3Decoder& operator=(const CMp3Decoder&) = delete;

    // Opens the file and reads its first frame.  False (g_nMp3Error set) when
    // the file cannot be opened or holds no valid frame.  selection: 0 both
    // channels, 1 left only, 2 right only, 3 mixed; a single-channel file
    // always plays as 1.
    bool Open(IFileManager* files, const char* name, int selection = 0);
    // Output channels (2 for a two-channel file with selection 0, else 1).
    int GetChannels() const;
    int GetSampleRate() const;
    int GetLayer() const;

    // Decodes the frame in hand into output, then reads the next one.  False
    // when no further frame can be read (end of file or damage).
    bool Step(CMp3Output& output);
    // Decodes every remaining frame; returns the frames that gave samples.
    long DecodeAll(CMp3Output& output, long maxFrames = -1);

    // Repositions to a frame, as the player does after a seek: synthesis and
    // Layer III state start afresh.  The frame in hand is then `frame`.
    bool Seek(int frame);

    long GetFramesDecoded() const { return m_nDecoded; }
    long GetFramesDropped() const { return m_nDropped; }
    CMp3Stream* GetStream() { return m_pStream.get(); }
    CMp3Header* GetHeader() { return m_pHeader.get(); }

private:
    std::unique_ptr<CMp3Stream> m_pStream;
    std::unique_ptr<CMp3Header> m_pHeader;
    std::unique_ptr<CMp3Synth> m_pLeft, m_pRight;
    std::unique_ptr<CMp3Layer3> m_pLayer3;
    CMp3Output* m_pLayer3Output = nullptr;
    uint16_t* m_pCrc = nullptr;
    int m_nSelection = 0;
    long m_nDecoded = 0;
    long m_nDropped = 0;
};
