/*
 * Answers the leaderboard's HTTP requests. The constructor registers the routes; Bind must take
 * the port before Serve blocks in the listening loop, which Stop ends. Handlers that change
 * something run a chain of checks, starting with the address's rate limit, and the first check
 * that fails writes the refusal and ends the request. A submitted run is either queued in the
 * store or replayed at once, with a semaphore bounding the replays. Handlers run on several
 * threads and share the store, the limiters, the verifier and the semaphore.
 */
#include "server/LeaderboardServer.h"

#include <httplib.h>

#include <ctime>
#include <exception>

#include "app/ReplaySetup.h"
#include "engine/core/Log.h"
#include "server/PlayerName.h"
#include "server/RunVerifier.h"
#include "server/Secrets.h"
#include "server/Submission.h"

namespace server {

namespace {

constexpr int kDefaultRows = 10;
constexpr int kMaxRows = 100;
// Bodies beyond this are cut off by the HTTP layer; up to it the handlers answer in JSON.
constexpr size_t kHardBodyLimit = 4 * kMaxSubmissionBytes;

// dump() throws on text that isn't valid UTF-8; in a handler that ends in the exception handler's
// 500.
void Answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// `check` names the rule that refused, such as "rate" or "name", for clients that don't want to
// read the prose; when empty, the field is left out.
void Refuse(httplib::Response& res, int status, const std::string& reason, const std::string& check = {}) {
    nlohmann::json body = {{"status", "refused"}, {"reason", reason}};
    if (!check.empty()) body["check"] = check;
    Answer(res, status, body);
}

// UTC, so 0 gives 1970-01-01T00:00:00Z. gmtime_r fills a local struct; plain gmtime shares one
// between the threads.
std::string IsoDate(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The number in query parameter `key`, within 1..kMaxRows (`fallback` when absent or bad).
int RowsParam(const httplib::Request& req, const char* key, int fallback) {
    if (!req.has_param(key)) return fallback;
    const std::string s = req.get_param_value(key);
    // Four digits at the most keep stoi from overflowing. "0" becomes 1 and "250" becomes 100, but
    // "12345" and "-5" give the fallback instead of being clamped.
    if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::clamp(std::stoi(s), 1, kMaxRows);
}

// Lower-case hex of 1 to 64 characters; capitals fail.
bool IsToken(const std::string& s) {
    return !s.empty() && s.size() <= 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The display name of a body {"name": "..."}, or nothing (with the refusal set).
std::optional<std::string> NameFrom(const httplib::Request& req, httplib::Response& res) {
    // With exceptions turned off, broken JSON gives a discarded value that isn't an object, so it
    // gets the same 400 as a body of the wrong shape.
    const nlohmann::json j = nlohmann::json::parse(req.body, nullptr, false);
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        Refuse(res, 400, "the body must be {\"name\": \"...\"}");
        return std::nullopt;
    }
    std::string name = j["name"].get<std::string>();
    if (std::string why = NameProblem(name); !why.empty()) {
        Refuse(res, 400, why, "name");
        return std::nullopt;
    }
    return name;
}

const char* ReasonOf(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "no such thing here";
        case 405:
            return "method not allowed";
        case 413:
            return "the request is larger than the server takes";
        default:
            return "the request failed";
    }
}

}  // namespace

// The limiters and the semaphore read config_, not the parameter, which has been moved from by
// then; config_ must therefore stay declared before them. The workers are clamped because 1024 is
// the semaphore's maximum and a count of 0 would leave the first acquire waiting forever.
LeaderboardServer::LeaderboardServer(RunStore& store, ServerConfig config)
    : store_(store),
      config_(std::move(config)),
      http_(std::make_unique<httplib::Server>()),
      perAddress_(config_.addressPerMinute),
      perPlayer_(config_.playerPerMinute),
      verifiers_(std::clamp(config_.workers, 1, 1024)) {
    Route();
}

LeaderboardServer::~LeaderboardServer() {
    Stop();
}

// The library reports the two cases differently: the any-port call returns the port or -1, the
// fixed one just true or false, which is turned into the same form here.
int LeaderboardServer::Bind() {
    if (config_.port == 0) return http_->bind_to_any_port(config_.bind);
    return http_->bind_to_port(config_.bind, config_.port) ? config_.port : -1;
}

void LeaderboardServer::Serve() {
    http_->listen_after_bind();
}

void LeaderboardServer::Stop() {
    if (http_) http_->stop();
}

void LeaderboardServer::Route() {
    httplib::Server& s = *http_;
    s.set_payload_max_length(kHardBodyLimit);
    // The browser build calls the server from another origin.
    s.set_default_headers({{"Access-Control-Allow-Origin", "*"},
                           {"Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS"},
                           {"Access-Control-Allow-Headers", "Content-Type, X-Player, X-Secret"}});
    // Browsers ask with OPTIONS before sending the X- headers across origins; the default headers
    // above carry the permission, so an empty 204 is enough.
    s.Options(R"(.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    // Runs for the handlers' own refusals too, so a body that is already there must be kept. Only
    // bare statuses, such as the 404 of an unmatched path, are filled in.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) Refuse(res, res.status, ReasonOf(res.status));
    });
    // An exception_ptr can be read only by rethrowing it. The cause goes to the log, while the
    // client gets a general 500.
    s.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        try {
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            engine::LogError("{} {}: {}", req.method, req.path, e.what());
        } catch (...) {
            engine::LogError("{} {}: an unknown failure", req.method, req.path);
        }
        Answer(res, 500, {{"status", "error"}, {"reason", "the server failed to answer; try again later"}});
    });

    s.Get("/version", [](const httplib::Request&, httplib::Response& res) {
        Answer(
            res, 200,
            {{"game", "eggstorm"}, {"version", app::GameVersion()}, {"content", app::ContentFingerprint()}});
    });
    s.Post("/players", [this](const httplib::Request& q, httplib::Response& r) { CreatePlayer(q, r); });
    s.Put(R"(/players/([0-9a-f]+))",
          [this](const httplib::Request& q, httplib::Response& r) { RenamePlayer(q, r); });
    s.Post("/runs", [this](const httplib::Request& q, httplib::Response& r) { SubmitRun(q, r); });
    // A pattern has to match the whole path, so "/runs/ab12/status" can't fall to the download
    // route below.
    s.Get(R"(/runs/([0-9a-f]+)/status)",
          [this](const httplib::Request& q, httplib::Response& r) { RunStatus(q, r); });
    s.Get(R"(/runs/([0-9a-f]+))",
          [this](const httplib::Request& q, httplib::Response& r) { DownloadRun(q, r); });
    // The limit of four digits keeps stoi in range, and the round trip through a number drops
    // leading zeros: "007" reads the board "level/7".
    s.Get(R"(/boards/level/([0-9]{1,4}))", [this](const httplib::Request& q, httplib::Response& r) {
        Board("level/" + std::to_string(std::stoi(q.matches[1].str())), q, r);
    });
    s.Get("/boards/endless",
          [this](const httplib::Request& q, httplib::Response& r) { Board("endless", q, r); });
}

void LeaderboardServer::CreatePlayer(const httplib::Request& req, httplib::Response& res) {
    if (!perAddress_.Allow(req.remote_addr))
        return Refuse(res, 429, "too many requests from this address; wait a minute", "rate");
    const std::optional<std::string> name = NameFrom(req, res);
    if (!name) return;
    // The store gets only the hash, so the answer below is the client's one chance to learn the
    // secret.
    const std::string secret = RandomHex(32);
    PlayerRecord p{RandomHex(8), *name, HashSecret(secret)};
    store_.AddPlayer(p);
    Answer(res, 201, {{"id", p.id}, {"secret", secret}, {"name", p.name}});
}

std::optional<PlayerRecord> LeaderboardServer::Authenticate(const httplib::Request& req,
                                                            httplib::Response& res) {
    const std::string id = req.get_header_value("X-Player");
    const std::string secret = req.get_header_value("X-Secret");
    if (id.empty() || secret.empty()) {
        Refuse(res, 401, "the request lacks the headers X-Player and X-Secret", "player");
        return std::nullopt;
    }
    // An id of the wrong form never reaches the store. An unknown player and a wrong secret share
    // one answer, which doesn't tell them apart. p->secret holds the hash made in CreatePlayer.
    std::optional<PlayerRecord> p = IsToken(id) ? store_.FindPlayer(id) : std::nullopt;
    if (!p || !SecretMatches(secret, p->secret)) {
        Refuse(res, 403, "unknown player or wrong secret", "player");
        return std::nullopt;
    }
    return p;
}

void LeaderboardServer::RenamePlayer(const httplib::Request& req, httplib::Response& res) {
    if (!perAddress_.Allow(req.remote_addr))
        return Refuse(res, 429, "too many requests from this address; wait a minute", "rate");
    const std::optional<PlayerRecord> p = Authenticate(req, res);
    if (!p) return;
    // The headers prove who is asking, the path says whom to rename; both must be the same player.
    if (p->id != req.matches[1].str()) return Refuse(res, 403, "a player may rename only itself", "player");
    const std::optional<std::string> name = NameFrom(req, res);
    if (!name) return;
    store_.RenamePlayer(p->id, *name);
    Answer(res, 200, {{"id", p->id}, {"name", *name}});
}

void LeaderboardServer::SubmitRun(const httplib::Request& req, httplib::Response& res) {
    if (!perAddress_.Allow(req.remote_addr))
        return Refuse(res, 429, "too many requests from this address; wait a minute", "rate");
    const std::optional<PlayerRecord> p = Authenticate(req, res);
    if (!p) return;
    // Counted only after Authenticate, so a request that merely names a player can't use up that
    // player's allowance.
    if (!perPlayer_.Allow(p->id))
        return Refuse(res, 429, "too many runs from this player; wait a minute", "rate");
    Submission sub;
    std::string reason;
    if (!ParseSubmission(req.body, sub, reason))
        return Refuse(res, req.body.size() > kMaxSubmissionBytes ? 413 : 400, reason,
                      req.body.size() > kMaxSubmissionBytes ? "size" : "body");
    // In this mode nothing is replayed here: the run is stored as pending, and the client follows
    // it by its id at /runs/<id>/status.
    if (store_.queuesRuns()) {
        const std::string id = RandomHex(8);
        store_.AddPending(id, p->id, sub);
        return Answer(res, 202, {{"id", id}, {"status", "pending"}});
    }
    // Blocks this request's thread until a slot is free. Each path out must give the slot back:
    // without the release in the catch, as many throwing runs as there are workers (4 by default)
    // would leave later submissions waiting forever. The rethrow lets the exception handler
    // answer.
    verifiers_.acquire();
    Verdict v;
    try {
        v = verifier_.Verify(sub);
    } catch (...) {
        verifiers_.release();
        throw;
    }
    // Given back before the store is written, so a slot is held for the replay alone.
    verifiers_.release();
    // A run refused here is logged but gets no id and isn't stored.
    if (!v.verified) {
        engine::LogInfo("run of {} refused ({}): {}", p->id, v.check, v.reason);
        return Refuse(res, 422, v.reason, v.check);
    }
    const StoredRun run = MakeStoredRun(RandomHex(8), p->id, v, std::move(sub.replay));
    store_.AddRun(run);
    Answer(res, 201, {{"id", run.id}, {"status", "verified"}, {"board", run.board}, {"score", run.score}});
}

void LeaderboardServer::RunStatus(const httplib::Request& req, httplib::Response& res) {
    const std::optional<StoredRun> r = store_.FindRun(req.matches[1].str());
    if (!r) return Refuse(res, 404, "no run with that id");
    // A pending run has just these fields; a refused one adds the reason, a verified one its board
    // and score.
    nlohmann::json body = {{"id", r->id}, {"status", r->status}, {"verifications", r->verifications}};
    if (r->status == "refused") {
        body["check"] = r->check;
        body["reason"] = r->reason;
    } else if (r->status == "verified") {
        body.update(
            {{"board", r->board}, {"score", r->score}, {"result", r->result}, {"date", IsoDate(r->created)}});
    }
    Answer(res, 200, body);
}

void LeaderboardServer::DownloadRun(const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::vector<uint8_t>> bytes = store_.ReplayOf(req.matches[1].str());
    if (!bytes) return Refuse(res, 404, "no run with that id");
    res.status = 200;
    res.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
    // The id can go into the quoted name unescaped, as the route lets only hex digits through.
    res.set_header("Content-Disposition", "attachment; filename=\"" + req.matches[1].str() + ".replay\"");
}

void LeaderboardServer::Board(const std::string& board, const httplib::Request& req, httplib::Response& res) {
    const int limit = RowsParam(req, "limit", kDefaultRows);
    std::vector<BoardRow> rows;
    if (req.has_param("around")) {
        const std::string player = req.get_param_value("around");
        if (!IsToken(player)) return Refuse(res, 400, "?around= takes a player id");
        // Half the limit, 5 for the default 10; the max keeps a limit of 1 from becoming 0.
        rows = store_.Around(board, player, std::max(1, limit / 2));
    } else {
        rows = store_.Top(board, limit);
    }
    // Made an array from the start, so a board without rows answers [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const BoardRow& r : rows)
        list.push_back({{"rank", r.rank},
                        {"name", r.name},
                        {"score", r.score},
                        {"date", IsoDate(r.created)},
                        {"run", r.run},
                        {"upgrades", r.upgrades}});
    Answer(res, 200, {{"board", board}, {"rows", list}});
}

}  // namespace server
