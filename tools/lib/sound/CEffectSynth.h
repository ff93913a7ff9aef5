#pragma once
// Sound files made by our own code: ".sss" effect files (one sound per
// effect id, made to sound like what the game plays it for: blows, blades,
// breaking wood, pick-ups, voices, menus) and RIFF WAVE files.
// Shared by the data-set builder and the tests.
#include <cstdint>
#include <vector>

class CEffectSynth {
public:
    // A ".sss" file: 44-byte header (tag, N, format at 12) then the data.
    static std::vector<uint8_t> MakeSss(uint16_t channels, uint32_t rate, uint16_t bits,
                                        const std::vector<uint8_t>& data);
    // A canonical RIFF WAVE file ("fmt " of 16 bytes, then "data").
    static std::vector<uint8_t> MakeWav(uint16_t channels, uint32_t rate, uint16_t bits,
                                        const std::vector<uint8_t>& data);
    // 16-bit little-endian bytes of samples.
    static std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples);
    // What an effect id stands for in the game, which decides how it sounds.
    enum EKind {
        KIND_PUNCH,   // a fist or foot landing: a noisy crack over a low thud
        KIND_HEAVY,   // a knock-down or special blow: a deeper, longer thud
        KIND_CLUB,    // a club or pipe landing: a wooden knock
        KIND_SLASH,   // a blade landing: a hiss and a ringing edge
        KIND_SWISH,   // a blade through the air
        KIND_WHOOSH,  // a fist, a kick or a body through the air
        KIND_WOOD,    // a crate breaking: cracks and splinters
        KIND_METAL,   // a guarded blow: a clang
        KIND_STEP,    // a dash or a landing on the street
        KIND_CHIME,   // picking something up, a treasure: bells
        KIND_VOICE,   // a shout, a grunt, a cry: a short formant burst
        KIND_UI,      // menus: ticks, confirmations, a refusal
        KIND_JINGLE,  // a stage cleared, the game over
    };
    static EKind KindOf(int id);
    // The sound of effect id 1..58: 22050 Hz mono 16-bit, at most 0.9 s.
    static std::vector<int16_t> EffectSamples(int id);
    static std::vector<uint8_t> MakeEffect(int id);
};
