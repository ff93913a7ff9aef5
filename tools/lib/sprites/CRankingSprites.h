#pragma once
// The sprite files of the game-over and ranking scenes, made by our own
// code: readable letters, digits and symbols on small tiles, hero faces, the
// name-entry markers, and the full-screen pictures.
#include <cstdint>
#include <vector>

class CRankingSprites {
public:
    // "Spr\EIF\Ranking.spr": 0 background; new results 1 letters A-Z
    // (sequences 0-25), 2 digits 0-9, 3 symbols (0-26); 4 faces and markers
    // (sequence 1 and 2 the heroes, 4 and 5 the markers of players 1 and 2);
    // old results 5 letters, 6 digits, 7 symbols.
    static std::vector<uint8_t> Ranking();
    // "SPR\EIF\Gameover.spr": 0 hero one, 1 hero two, 2 both players; one
    // full-screen frame each.
    static std::vector<uint8_t> GameOver();

    // The symbols of name codes 36-62, in order (code 51 is the '-' the
    // table draws between chapter and stage).
    static constexpr const char* SYMBOLS = "!?.,'\":;+*/#&@$-%()<>=_~^[]";
};
