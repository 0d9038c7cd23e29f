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
    if (&w == std::exchange(inPlace_, nullptr)) return false;
    if (!startsRuns || !On(w)) return false;
    const game::GameManager* gm = game::GameManager::Existing(w);
    if (!gm) return false;
    start_ = RunStart{gm->isEndless ? 1 : gm->level, gm->isEndless};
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
    if (On(w)) Sender();
}

std::string OnlineScores::LastStatus() const {
    return sender_ && ticket_ ? sender_->Status(ticket_) : std::string();
}

uint64_t OnlineScores::StatusChanges() const {
    return sender_ ? sender_->changes() + ticket_ : 0;
}

std::string ServerAddress(const Options& o, const engine::SettingsFile& settings) {
    if (!o.server.empty()) return o.server;
    return std::string(settings.GetString(game::settings::kServer));
}

}  // namespace app
