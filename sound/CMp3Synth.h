#pragma once
// Polyphase synthesis filter of one output channel: 32 subband samples in,
// 32 PCM samples out per step.
#include <cstdint>

class CMp3Output;

class CMp3Synth {
public:
    CMp3Synth(int channel, float scale = 32768.0f);
    // Clears the history and the input; channel and scale stay.
    void Reset();
    // One step: the 32 samples of the current input to the output, then the
    // input is cleared.
    void Output(CMp3Output& output);
    // As Output, into a caller's array of 32 samples.
    void Compute(int16_t* pcm);
    // 18 steps to the output, as one block of 576 samples; the input of
    // step t in subband s is in[s][t].
    // The input array is left cleared, as after Output.
    void OutputSteps(const float (*in)[18], CMp3Output& output);

    int GetChannel() const { return m_nChannel; }
    float GetScale() const { return m_fScale; }

    // Written directly by the subband readers and the Layer III decoder.
    alignas(16) float m_fInput[32];

private:
    // X: the step's 32 transform outputs and a 0 after them.
    void Window(const float* X, int16_t* pcm);

    // History of the last 16 steps; each holds the 64 values the matrixing
    // of the standard gives for that step.  Every step is kept twice, in
    // slots n and n + 16, so that the 16 steps back from any slot from 16 on
    // lie at fixed distances below it.
    alignas(32) float m_fV[32][64];
    int m_nOffset;  // slot of the newest step
    int m_nChannel;
    float m_fScale;
};
