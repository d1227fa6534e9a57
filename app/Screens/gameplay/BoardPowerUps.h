#pragma once

namespace veltrino::app {

class GameBoard;

// What the play and record power-ups do on the board, called where they act: the board builds the
// backdrop and covers, moves the covers with the sequence, runs the strobe and hands a wrong beat
// or a hit to the redemption challenge. A board without one plays as if none were in force.
class BoardPowerUps {
public:
    virtual ~BoardPowerUps() = default;

    // Building the board: the redemption backdrop behind everything, then the covers over the pads.
    virtual void buildBackdrop(GameBoard& board) = 0;
    virtual void buildCovers(GameBoard& board) = 0;
    // Covers placed for the record at `recordIndex` of the sequence; taken away.
    virtual void placeCovers(int recordIndex) = 0;
    virtual void removeCovers() = 0;

    virtual void startStrobe() = 0;
    virtual void stopStrobe() = 0;
    [[nodiscard]] virtual bool strobeRunning() const = 0;

    // Whether a wrong beat with Redemption in force goes to the challenge; without one it costs a
    // life, as if no power-up were in force.
    [[nodiscard]] virtual bool offersRedemptionChallenge() const = 0;
    // The first wrong beat with Redemption in force; a pad reached during the challenge.
    virtual void startRedemptionChallenge() = 0;
    virtual void redemptionHit(int pad) = 0;
};

}  // namespace veltrino::app
