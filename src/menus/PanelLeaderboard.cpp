/*
 * Shows one online board at a time, endless or a single level, and pages through them in a ring.
 * Request sets the heading and asks OnlineRuns for the board; Fill, called each frame, copies the
 * answer into the rows once it changes. board_ and around_ decide what is asked for, so a change
 * to either has to be followed by Request. Without the OnlineRuns service the headings still
 * change but no rows are filled.
 */
#include "menus/PanelLeaderboard.h"

#include "level/Campaign.h"
#include "shell/Extensions.h"
#include "shell/OnlineRuns.h"
#include "shell/OnlineWords.h"
#include "shell/PanelClick.h"
#include "shell/PanelKeys.h"
#include "shell/Translations.h"

namespace game {

int32_t PanelLeaderboard::LevelCount() const {
    return std::max<int32_t>(1, Campaign::Of(world()).LevelCount());
}

void PanelLeaderboard::OnEnable() {
    openFrame_ = world().frameCount();
    Request();
}

void PanelLeaderboard::ShowBoard(int board) {
    // Board 0 is endless and 1 to LevelCount() are the levels. The second % is needed because C++
    // keeps the sign: with 30 levels the count is 31, and -1 gives (-1 + 31) % 31 = 30, the last
    // level, while 31 gives 0.
    const int count = LevelCount() + 1;
    board_ = ((board % count) + count) % count;
    // A closed panel asks when it opens.
    if (gameObject().activeInHierarchy()) Request();
}

void PanelLeaderboard::Request() {
    OnlineRuns* online = world().GetService<OnlineRuns>();
    if (engine::Text* t = txtBoard.get())
        t->SetText(board_ == 0 ? Tr(world(), "home.endless")
                               : TrFormat(world(), "prelevel.title", {std::to_string(board_)}));
    if (engine::Button* b = btnAround.get()) b->gameObject().SetActive(online && online->HasPlayer());
    // The label names the view a press would switch to, not the one on show.
    if (engine::Text* t = txtAround.get()) t->SetText(Tr(world(), around_ ? "scores.top" : "scores.around"));
    if (!online) return;
    online->RequestBoard(board_ == 0 ? "endless" : "level/" + std::to_string(board_), around_);
    // The largest value serves as "nothing drawn yet", so the Fill below draws even if the
    // service's change count has not moved.
    changes_ = ~uint64_t{0};
    Fill();
}

void PanelLeaderboard::Fill() {
    OnlineRuns* online = world().GetService<OnlineRuns>();
    if (!online) return;
    const OnlineBoard& board = online->Board();
    // This return keeps the per-frame call cheap: the texts are rebuilt only when the service
    // counts a change.
    if (online->BoardChanges() == changes_) return;
    changes_ = online->BoardChanges();
    std::string status = board.status;
    if (status.empty() && board.rows.empty()) status = "NO RUNS YET: BE THE FIRST";
    if (engine::Text* t = txtStatus.get()) t->SetText(OnlineWords(world(), status));
    for (size_t i = 0; i < rows.size(); ++i) {
        RowParts& r = rows[i];
        // Any status text hides all the rows, including the line for an empty board set above.
        // Otherwise rows past the end of the board are hidden, and entries beyond the last row are
        // not shown.
        const bool shown = status.empty() && i < board.rows.size();
        if (engine::Button* b = r.button.get()) b->gameObject().SetActive(shown);
        if (!shown) continue;
        const OnlineBoard::Row& row = board.rows[i];
        if (engine::Text* t = r.rank.get()) t->SetText(std::to_string(row.rank));
        if (engine::Text* t = r.name.get()) t->SetText(row.name);
        if (engine::Text* t = r.score.get()) t->SetText(std::to_string(row.score));
        if (engine::Text* t = r.date.get()) t->SetText(row.date);
    }
}

void PanelLeaderboard::Update() {
    // Runs before the input test, so an answer that arrives is drawn even while the panel takes no
    // keys.
    Fill();
    const engine::Input* in = PanelInput(*this, openFrame_);
    if (!in) return;
    using engine::Key;
    if (AnyKeyDown(*in, Key::Escape)) {
        // Escape wins when both keys go down together. The A key works only while its button is
        // visible, so it cannot ask for a view that the button does not offer.
        ClickClose(ObjectOf(btnClose));
    } else if (AnyKeyDown(*in, Key::A) && btnAround && btnAround->gameObject().activeInHierarchy()) {
        ClickAround(ObjectOf(btnAround));
    }
}

void PanelLeaderboard::ClickPrev(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelLeaderboard& p) { p.ShowBoard(p.board_ - 1); });
}

void PanelLeaderboard::ClickNext(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelLeaderboard& p) { p.ShowBoard(p.board_ + 1); });
}

void PanelLeaderboard::ClickAround(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelLeaderboard& p) {
        // The flag turns before Request, which reads it for both the label and the query.
        p.around_ = !p.around_;
        p.Request();
    });
}

void PanelLeaderboard::ClickClose(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](PanelLeaderboard& p) { Hide(&p); });
}

void PanelLeaderboard::ClickRow(int index, engine::GameObject* button) {
    ClickWhileOpen(*this, button, [index](PanelLeaderboard& p) {
        OnlineRuns* online = p.world().GetService<OnlineRuns>();
        if (!online) return;
        const OnlineBoard& board = online->Board();
        // The index is checked against the board held when this runs, which may be shorter than
        // the one the row was drawn from.
        if (index < 0 || static_cast<size_t>(index) >= board.rows.size()) return;
        if (online->Watch(board.rows[static_cast<size_t>(index)].run)) {
            // Written straight to the label without touching changes_, so it stays until the board
            // changes or is requested again.
            if (engine::Text* t = p.txtStatus.get())
                t->SetText(OnlineWords(p.world(), "DOWNLOADING THE RUN"));
        }
    });
}

}  // namespace game
