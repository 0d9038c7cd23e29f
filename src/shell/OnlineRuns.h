#pragma once
// What the game asks of the online scores, a service of the world that the
// program provides (none: the game plays offline and shows nothing of them).

#include <cstdint>
#include <string>

namespace engine {
class World;
}  // namespace engine

namespace game {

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
};

}  // namespace game
