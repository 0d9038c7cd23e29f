#pragma once
// What the game asks of the online scores, a service of the world that the
// program provides (none: the game plays offline and shows nothing of them).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}  // namespace engine

namespace game {

// A board as the server lists it: the top runs or those around the player's own.
struct OnlineBoard {
    struct Row {
        int64_t rank = 0;
        std::string name;
        int32_t score = 0;
        std::string date;  // "2027-01-03"
        std::string run;   // the run's id, to watch it
    };
    std::string board;  // "level/3" or "endless"
    bool around = false;
    // "LOADING", "OFFLINE" (no answer) or a refusal's reason; empty once the rows are the answer.
    std::string status;
    std::vector<Row> rows;
};

class OnlineRuns {
  public:
    virtual ~OnlineRuns() = default;

    // A score server's address is known: the settings panel shows the switch.
    virtual bool HasServer() const = 0;
    // The switch, kept in the settings file.
    virtual bool On(engine::World& w) const = 0;
    virtual void SetOn(engine::World& w, bool on) = 0;
    // A run is about to start (GameManager's level and isEndless say which). True when the
    // program starts it itself, recorded from its first frame; the game then leaves it alone.
    virtual bool TakeRunStart(engine::World& w) = 0;
    // How the sending of the run that finished last stands ("SENT", "VERIFIED", "REFUSED: ...",
    // "OFFLINE"); empty when none was sent.
    virtual std::string LastStatus() const = 0;
    // Counts the changes of LastStatus, so that a panel reads it only when it changed.
    virtual uint64_t StatusChanges() const = 0;

    // Asks for a board ("level/3", "endless"): its top, or the rows around the player's own run
    // (once the player is known). The answer comes later, in Board.
    virtual void RequestBoard(const std::string& board, bool around) = 0;
    // The board last asked for as it stands; counts its changes. Cheap once a frame.
    virtual const OnlineBoard& Board() = 0;
    virtual uint64_t BoardChanges() const = 0;
    // The server knows this player (a run was sent): the board around its runs can be asked for.
    virtual bool HasPlayer() const = 0;
    // Downloads a run and plays it in the window; false where runs cannot be watched here.
    virtual bool Watch(const std::string& run) = 0;
};

}  // namespace game
