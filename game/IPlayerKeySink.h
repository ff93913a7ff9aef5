#pragma once
// Where the player input sends each button's report of a step: the in-game
// interface, which passes it on to the player's hero.
#include <cstdint>

class IPlayerKeySink {
public:
    virtual ~IPlayerKeySink() = default;
    // Button b of player p this step: the message for the hero (a key
    // message or the command recognised in its place), whether it is
    // withheld (a held A or B), and the pressed state.  When the player's
    // hero exists, it gets the message unless withheld, and its held-key
    // byte b = pressed in either case; a player without a hero gets nothing.
    virtual void OnPlayerKey(int player, uint32_t button, uint32_t msg, uint8_t pressed, bool withheld) = 0;
};
