#pragma once
// The online scores' board, over the home screen: the top runs of a level or
// of the endless mode (or those around the player's own), each row with its
// rank, name, score and date; a press on a row downloads that run and plays
// it in the window. Shown only with online scores on and a server known.
//
// Keys: the arrows and Tab move the focus (the < and > buttons go to the
// previous or next board), Enter presses; A the rows around the player's own;
// Escape closes.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class PanelLeaderboard final : public engine::Component {
  public:
    static constexpr int kRows = 8;
    struct RowParts {
        engine::Handle<engine::Button> button;
        engine::Handle<engine::Text> rank, name, score, date;
    };
    // Set in the scene.
    engine::Handle<engine::Text> txtBoard, txtStatus, txtAround;
    std::array<RowParts, kRows> rows;
    engine::Handle<engine::Button> btnPrev, btnNext, btnAround, btnClose;

    void OnEnable() override;
    void Update() override;

    // The board shown: 0 the endless mode, 1.. the levels.
    int board() const { return board_; }
    void ShowBoard(int board);
    void ClickPrev(engine::GameObject* button);
    void ClickNext(engine::GameObject* button);
    void ClickAround(engine::GameObject* button);
    void ClickClose(engine::GameObject* button);
    // Row `index` (0 at the top): watch its run.
    void ClickRow(int index, engine::GameObject* button);

  private:
    void Request();
    void Fill();
    int32_t LevelCount() const;

    int board_ = 1;
    bool around_ = false;
    uint64_t changes_ = ~uint64_t{0};
    uint64_t openFrame_ = 0;
};

}  // namespace game
