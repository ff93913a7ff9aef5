#pragma once
// The story of the stage events: each stage's title and the lines of its
// opening and closing dialogue, page by page, with who speaks on each page.
// The stage-event pictures are drawn from it.
#include <cstdint>
#include <string>
#include <vector>

class CEventStory {
public:
    // Who speaks: the sequence of the dialogue frame (animation 14).
    enum Speaker : int {
        BRASK = 0,
        VELMARON = 1,
        PELVADRUN = 2,
        ORDAVENK = 3,
        DRAVIK = 4,
        TESSALO = 5,
        TOSKAREL = 6,
        KORRIN = 7,
        NARRATOR = 8,
        QUEN = 9,
        SPEAKERS = 10,
    };

    struct Page {
        int speaker;
        std::string text;  // a few short sentences; wrapped when drawn
    };
    struct Stage {
        int stageIndex;
        uint16_t anim;        // the stage's animation in the event pictures
        std::string chapter;  // e.g. "1장 - 1"
        std::string title;
        std::vector<Page> opening, closing;
    };

    static const std::vector<Stage>& Stages();
    // The speaker's name as the dialogue frame shows it.
    static const char* SpeakerName(int speaker);
};
