/*
 * Connects the game's online panels to a sender that is created the first time something has to be
 * sent or fetched. Sender() hands back a ticket for each piece of work, and later calls use it to
 * read a status or collect an answer; a zero ticket means nothing is awaited. Run starts pass
 * through in two steps: TakeRunStart notes the run and TakeStart hands it over once.
 */
#include "app/OnlineScores.h"

#include <utility>

#include "engine/core/World.h"
#include "shell/GameManager.h"
#include "shell/Settings.h"

namespace app {

OnlineScores::~OnlineScores() = default;

bool OnlineScores::On(engine::World& w) const {
    return HasServer() && game::ReadSetting(w, game::settings::OnlineScores) == 1;
}

void OnlineScores::SetOn(engine::World& w, bool on) {
    game::WriteSetting(w, game::settings::OnlineScores, on ? 1 : 0);
    Resume(w);
}

bool OnlineScores::TakeRunStart(engine::World& w) {
    // The mark left by StartInPlace is used up by the first world that asks, whether it matches or
    // not.
    if (&w == std::exchange(inPlace_, nullptr)) return false;
    if (!startsRuns || !On(w)) return false;
    const game::GameManager* gm = game::GameManager::Existing(w);
    if (!gm) return false;
    start_ = RunStart{gm->isEndless ? 1 : gm->level, gm->isEndless};
    ticket_ = 0;  // the panels say nothing of the last run's sending during this one
    return true;
}

std::optional<RunStart> OnlineScores::TakeStart() {
    return std::exchange(start_, std::nullopt);
}

RunSender& OnlineScores::Sender() {
    if (!sender_) sender_ = std::make_unique<RunSender>(setup_);
    return *sender_;
}

void OnlineScores::Send(const nlohmann::json& claim, const std::vector<uint8_t>& replay) {
    ticket_ = Sender().Send(claim, replay);
}

void OnlineScores::Resume(engine::World& w) {
    // With the switch off and no sender yet, none is created just to be paused.
    if (On(w))
        Sender().SetPaused(false);
    else if (sender_)
        sender_->SetPaused(true);  // switched off: nothing more is sent
}

std::string OnlineScores::LastStatus() const {
    return sender_ && ticket_ ? sender_->Status(ticket_) : std::string();
}

uint64_t OnlineScores::StatusChanges() const {
    // The ticket is part of the sum so that a new or cleared ticket shows as a change even while
    // the sender's own count stands still.
    return sender_ ? sender_->changes() + ticket_ : 0;
}

void OnlineScores::RequestBoard(const std::string& board, bool around) {
    board_ = {};
    board_.board = board;
    // Decided before Sender() below can create the sender, so a first request with none running
    // asks for the plain board.
    board_.around = around && HasPlayer();
    board_.status = "LOADING";
    ++boardChanges_;
    std::string path = "/boards/" + board + "?limit=8";
    if (board_.around) path += "&around=" + Sender().playerId();
    // Replaces the ticket of an earlier request, whose answer Board() then no longer collects.
    boardTicket_ = Sender().Fetch(path);
}

const game::OnlineBoard& OnlineScores::Board() {
    if (!boardTicket_ || !sender_) return board_;
    std::optional<RunSender::Fetched> answer = sender_->TakeFetched(boardTicket_);
    if (!answer) return board_;
    boardTicket_ = 0;
    ++boardChanges_;
    // Parsing without exceptions turns a bad body into a value that is not an object, so a 200
    // with unreadable text ends in the refused branch.
    const nlohmann::json j = nlohmann::json::parse(answer->body, nullptr, false);
    if (answer->status == 0) {
        board_.status = "OFFLINE";
    } else if (answer->status != 200 || !j.is_object() || !j.contains("rows") || !j["rows"].is_array()) {
        board_.status = j.is_object() && j.contains("reason") && j["reason"].is_string()
                            ? "REFUSED: " + j["reason"].get<std::string>()
                            : "REFUSED: the server answered " + std::to_string(answer->status);
    } else {
        board_.status.clear();
        for (const nlohmann::json& r : j["rows"]) {
            if (!r.is_object()) continue;
            game::OnlineBoard::Row row;
            row.rank = r.value("rank", int64_t{0});
            row.name = r.value("name", "");
            row.score = r.value("score", 0);
            row.date = r.value("date", "").substr(0, 10);
            row.run = r.value("run", "");
            board_.rows.push_back(std::move(row));
        }
    }
    return board_;
}

bool OnlineScores::HasPlayer() const {
    return sender_ && !sender_->playerId().empty();
}

bool OnlineScores::Watch(const std::string& run) {
    if (!startsRuns || run.empty()) return false;
    watchTicket_ = Sender().Fetch("/runs/" + run);
    return true;
}

std::optional<std::vector<uint8_t>> OnlineScores::TakeWatched() {
    if (!watchTicket_ || !sender_) return std::nullopt;
    std::optional<RunSender::Fetched> answer = sender_->TakeFetched(watchTicket_);
    if (!answer) return std::nullopt;
    watchTicket_ = 0;
    if (answer->status != 200) {
        // A failed download is reported through the board's status; the caller gets the same
        // nullopt as while waiting.
        board_.status = answer->status == 0 ? "OFFLINE" : "THE RUN CANNOT BE DOWNLOADED";
        ++boardChanges_;
        return std::nullopt;
    }
    return std::vector<uint8_t>(answer->body.begin(), answer->body.end());
}

std::string ServerAddress(const Options& o, const engine::SettingsFile& settings) {
    if (!o.server.empty()) return o.server;
    return std::string(settings.GetString(game::settings::kServer));
}

}  // namespace app
