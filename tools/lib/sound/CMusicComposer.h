#pragma once
// The shipped music, composed by our own code.  A style names a scene's mood
// (tempo, key, mode, the chords of its two sections, the drum groove and the
// instruments); Compose writes a score from it -- a melody built from a motif
// in phrases, section A and a contrasting section B, varied on each return,
// over bass, chords and drums -- and plays it on a small synthesiser.
//
// The piece is a whole number of bars, at least minSeconds long, and its end
// leads back into its start: the tails of the last notes and echoes are
// rendered round into the opening bars, so a player that loops the file
// hears no seam.  The same style and seed give the same samples.
#include <cstdint>
#include <vector>

class CMusicComposer {
public:
    enum class EScale : uint8_t { Major, Minor, Dorian, Mixolydian, Phrygian, HarmonicMinor };
    enum class EDrums : uint8_t {
        Soft,      // kick on one and three, light hats
        Pop,       // backbeat with eighth hats
        Drive,     // four on the floor, off-beat open hats
        Break,     // syncopated kick and snare, sixteenth hats
        HalfTime,  // heavy kick, snare on three
        March,     // rolling kick, toms and snare flams
    };
    enum class ELead : uint8_t { Square, Saw, Flute, Pluck };
    enum class EBass : uint8_t { Whole, Quarters, Eighths, Syncopated, Halves };
    enum class EPad : uint8_t { Strings, Organ };

    struct SStyle {
        double bpm = 120;
        int root = 45;  // MIDI note of the key's tonic, in the bass register
        EScale scale = EScale::Minor;
        int chordsA[4] = {0, 5, 2, 6};  // one chord a bar: scale degrees (0 = tonic)
        int chordsB[4] = {3, 4, 5, 6};
        EDrums drums = EDrums::Pop;
        ELead lead = ELead::Saw;
        EBass bass = EBass::Eighths;
        EPad pad = EPad::Strings;
        bool arpeggio = false;  // broken chords under the tune
        bool busy = false;      // quicker melody rhythms
        double swing = 0.0;     // delay of the off-beat sixteenths, 0..0.5 of a step
        double minSeconds = 60.0;
    };

    // Interleaved 16-bit samples (channels 1 or 2) at the given rate.
    static std::vector<int16_t> Compose(const SStyle& style, uint32_t seed, uint32_t rate, int channels);
    // The length Compose gives the style, in seconds.
    static double Seconds(const SStyle& style);
};
