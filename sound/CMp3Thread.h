#pragma once
// One playback of the MP3 player: the synthesis filters, the output and the
// Layer III decoder it owns, and the decoding loop the decoding thread runs.
// Made by CMp3Player::StartPlayback for every play; everything here is used
// by the decoding thread only, once it runs.
#include <cstdint>
#include <memory>

class CMp3Player;
class CMp3Synth;
class CMp3Output;
class CMp3Layer3;

class CMp3Thread final {
public:
    // From this many frames in a row without output, each further one waits
    // a frame's duration, so that such data cannot spin the thread.
    static constexpr int IDLE_FRAMES = 8;
    static constexpr uint32_t PAUSE_SLEEP_MS = 10;
    // A track that reads this many bytes without the output handing anything
    // to the device (counted from the start, from a requested seek or from
    // the last hand-over), that decodes no frame in a pass up to a wrap, or
    // whose pass from the start frame to a wrap hands the device nothing (a
    // played range shorter than the output's quarter), is damaged: playback
    // ends as when the stream cannot be repositioned.
    static constexpr uint64_t MAX_INPUT_WITHOUT_OUTPUT = 256 * 1024;

    CMp3Thread(CMp3Player& player, int selection, std::unique_ptr<CMp3Synth> left, std::unique_ptr<CMp3Synth> right,
               std::unique_ptr<CMp3Output> output);
    ~CMp3Thread();
    CMp3Thread(const CMp3Thread&) = delete;
    CMp3Thread& operator=(const CMp3Thread&) = delete;

    virtual void Run();
    static void Entry(void* self);

private:
    // Seeks the stream to the target frame and reads it.
    bool Seek(int frame);
    // The clean-up of every way out of Run.
    void CleanUp(bool tellOutputToStop);
    // Ends playback of a track that cannot be played on (state 2, error 3),
    // leaving why for the game thread, which says it.
    void EndUnplayable(const char* why);

    CMp3Player& m_player;
    int m_nSelection;
    int m_nLayer = 0;
    int m_nMode = 0;
    std::unique_ptr<CMp3Synth> m_pLeft;
    std::unique_ptr<CMp3Synth> m_pRight;
    std::unique_ptr<CMp3Output> m_pOutput;
    std::unique_ptr<CMp3Layer3> m_pLayer3;
    uint16_t* m_pCrc = nullptr;
};
