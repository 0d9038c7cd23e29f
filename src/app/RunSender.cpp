/*
 * Queues finished runs as files and posts them to the score server from one worker thread, trying
 * again when no answer comes. Callers put work into queue_ or fetches_ under mutex_, wake the
 * worker and read the outcome later by ticket. Work takes fetches first, then a poll that is due,
 * then the front run. It lets the mutex go for file and network work, so Status and its like do
 * not wait for a request. A run answered with 202 moves from queue_ to polls_ until a verdict
 * comes.
 */
#include "app/RunSender.h"

#if !defined(__EMSCRIPTEN__)
#include <httplib.h>
#endif

#include <algorithm>
#include <cctype>
#include <random>
#include <utility>

#include "engine/core/Base64.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// The limit given to ReadText, 4194304 bytes, for the player file and for kept runs alike.
constexpr std::uintmax_t kMaxBodyBytes = 4u << 20;
constexpr int kMaxDoublings = 4;  // 16 times the first wait at most
// With the default pollDelay of 2000 ms the waits go 2, 4, 8, 16, 32 and then stay at 64 seconds.
constexpr int kMaxPollFactor = 32;

// A failure is logged here with its reason, so callers need the result just where a lost file
// changes what they do: Send checks it, EnsurePlayer does not.
bool WriteText(const std::filesystem::path& file, const std::string& text, bool private_) {
    std::string why;
    const std::span<const char> bytes(text.data(), text.size());
    const bool ok =
        private_ ? engine::ReplacePrivateFile(file, bytes, why) : engine::ReplaceFile(file, bytes, why);
    if (!ok) engine::LogWarn("online scores: {}: {}", file.string(), why);
    return ok;
}

// Empty on any failure. The reason is dropped, so a caller that must tell the player, such as
// Attempt, words its own message.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::string why;
    return engine::ReadWholeFile(file, kMaxBodyBytes, why, engine::FileLinks::Refuse);
}

#if !defined(__EMSCRIPTEN__)
// A run id as the server issues them (hex), so that it is safe in a path.
bool IsRunId(const std::string& id) {
    // AskStatus puts the id into "/runs/<id>/status", so a slash or a dot must not get through.
    // The cast is needed because isxdigit is undefined for a negative char.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c));
    });
}

// Needs a result that holds an answer, since it reads r->body unchecked. A body that is not JSON
// parses to a discarded value instead of throwing, fails is_object and falls through to the status
// number.
std::string ReasonOf(const httplib::Result& r) {
    const nlohmann::json j = nlohmann::json::parse(r->body, nullptr, false);
    if (j.is_object() && j.contains("reason") && j["reason"].is_string())
        return j["reason"].get<std::string>();
    return "the server answered " + std::to_string(r->status);
}

#endif

// "Pilot 4821": a name the server accepts, different enough between players.
std::string PlayerName(const std::string& base) {
    // The remainder is 0 to 8999, so the number has four digits from 1000 to 9999: a draw of 3821
    // gives "Pilot 4821".
    std::random_device device;
    return base + " " + std::to_string(1000 + device() % 9000);
}

}  // namespace

// An endless run has no "level" key at all, while a classic one carries its level beside the mode,
// result and score.
nlohmann::json RunClaim(bool endless, int32_t level, const std::string& result, int32_t score) {
    nlohmann::json c = {{"mode", endless ? "endless" : "classic"}, {"result", result}, {"score", score}};
    if (!endless) c["level"] = level;
    return c;
}

// The fields are filled without the mutex because no other thread exists yet. The worker must
// therefore start last, once the queue and the player are in place.
RunSender::RunSender(Setup setup) : setup_(std::move(setup)) {
    std::error_code ec;
    std::filesystem::create_directories(setup_.folder / "outbox", ec);
    // A run left by an earlier session is sent first, in the order they were queued.
    std::vector<std::filesystem::path> left;
    // With `ec` a folder that cannot be opened gives an empty loop. The order of a directory
    // listing is unspecified, hence the sort by name, which begins with the time of queueing.
    for (const auto& e : std::filesystem::directory_iterator(setup_.folder / "outbox", ec))
        if (e.is_regular_file() && e.path().extension() == ".json") left.push_back(e.path());
    std::sort(left.begin(), left.end());
    for (auto& file : left) {
        const uint64_t ticket = nextTicket_++;
        queue_.push_back({ticket, std::move(file)});
        status_[ticket] = "QUEUED";
    }
    // An id belongs to the server that issued it. When the address differs from the one in the
    // file, both fields stay empty and EnsurePlayer registers again.
    if (const auto text = ReadText(setup_.folder / "online-player.json")) {
        const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object() && j.value("server", "") == setup_.address) {
            playerId_ = j.value("id", "");
            playerSecret_ = j.value("secret", "");
        }
    }
    worker_ = std::thread([this] { Work(); });
}

// stop_ is set under the mutex so that the worker cannot miss it between testing its condition and
// going to sleep. The join must end before the members that the worker uses are destroyed.
RunSender::~RunSender() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// The lock is dropped while the file is written, and the run joins queue_ after that, so the
// worker does not find a run whose file is still being written.
uint64_t RunSender::Send(const nlohmann::json& claim, const std::vector<uint8_t>& replay) {
    const std::string body =
        nlohmann::json{{"claim", claim}, {"replay", engine::EncodeBase64(replay)}}.dump();
    std::unique_lock lock(mutex_);
    const uint64_t ticket = nextTicket_++;
    // Named by the time it was queued, so that the outbox sorts in order across sessions.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Twenty digits with leading zeros make the order of names the order of time: ticket 3 at
    // 1700000000000000 microseconds becomes "00001700000000000000-3.json". The ticket keeps names
    // apart within a session.
    char name[64];
    std::snprintf(name, sizeof name, "%020lld-%llu.json",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
                  static_cast<unsigned long long>(ticket));
    const std::filesystem::path file = setup_.folder / "outbox" / name;
    lock.unlock();
    const bool kept = WriteText(file, body, /*private_=*/false);
    lock.lock();
    // Without its file the run cannot be sent, as Attempt reads the body from disk, so it gets a
    // final status and stays out of the queue.
    if (!kept) {
        status_[ticket] = "REFUSED: the run could not be kept in " + file.parent_path().string();
    } else {
        queue_.push_back({ticket, file});
        status_[ticket] = "QUEUED";
    }
    ++changes_;
    lock.unlock();
    wake_.notify_all();
    return ticket;
}

std::string RunSender::Status(uint64_t ticket) const {
    const std::lock_guard lock(mutex_);
    const auto it = status_.find(ticket);
    return it == status_.end() ? std::string() : it->second;
}

uint64_t RunSender::changes() const {
    const std::lock_guard lock(mutex_);
    return changes_;
}

// Counts the run being sent too, because Work removes it from the front after its attempt is done.
size_t RunSender::waiting() const {
    const std::lock_guard lock(mutex_);
    return queue_.size();
}

std::string RunSender::playerId() const {
    const std::lock_guard lock(mutex_);
    return playerId_;
}

// The flag stays set until a retry wait in Work has seen it, so a call made while a request is
// under way cuts short the wait that follows a failure.
void RunSender::RetryNow() {
    {
        const std::lock_guard lock(mutex_);
        retryNow_ = true;
    }
    wake_.notify_all();
}

// Does not break off an attempt under way. Fetches and polls go on while paused; just the sending
// of runs stops.
void RunSender::SetPaused(bool paused) {
    {
        const std::lock_guard lock(mutex_);
        paused_ = paused;
    }
    wake_.notify_all();
}

// Takes the mutex itself, and std::mutex is not recursive: calling this with mutex_ held would
// deadlock. Work writes status_ directly where it already holds the lock.
void RunSender::SetStatus(uint64_t ticket, std::string status) {
    const std::lock_guard lock(mutex_);
    status_[ticket] = std::move(status);
    ++changes_;
}

// Draws its ticket from the same counter as Send, so a number stands for either a run or a fetch,
// not both.
uint64_t RunSender::Fetch(std::string path) {
    uint64_t ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        fetches_.emplace_back(ticket, std::move(path));
    }
    wake_.notify_all();
    return ticket;
}

// The answer is removed as it is handed over, so a second call with the same ticket gives nothing,
// just like a call made too early.
std::optional<RunSender::Fetched> RunSender::TakeFetched(uint64_t ticket) {
    const std::lock_guard lock(mutex_);
    const auto it = fetched_.find(ticket);
    if (it == fetched_.end()) return std::nullopt;
    Fetched f = std::move(it->second);
    fetched_.erase(it);
    return f;
}

std::deque<RunSender::Poll>::iterator RunSender::NextPoll() {
    return std::min_element(polls_.begin(), polls_.end(),
                            [](const Poll& a, const Poll& b) { return a.due < b.due; });
}

// Each pass handles one piece of work and starts over, so a new fetch waits for one request at
// most before its turn. The mutex is held throughout except around Get, AskStatus and Attempt,
// which lock it themselves or do not need it.
void RunSender::Work() {
    std::chrono::milliseconds wait = setup_.retryDelay;
    std::unique_lock lock(mutex_);
    while (true) {
        const auto work = [this] { return stop_ || (!queue_.empty() && !paused_) || !fetches_.empty(); };
        if (polls_.empty()) {
            wake_.wait(lock, work);
        } else {
            // With polls pending the sleep must end by itself at the earliest due time, as nobody
            // calls wake_ for a poll.
            const auto due = NextPoll()->due;
            wake_.wait_until(lock, due, work);
        }
        if (stop_) return;
        if (!fetches_.empty()) {  // a player waits for these
            const auto [ticket, path] = std::move(fetches_.front());
            fetches_.pop_front();
            lock.unlock();
            Fetched answer = Get(path);
            lock.lock();
            fetched_[ticket] = std::move(answer);
            ++changes_;
            continue;
        }
        if (!polls_.empty() && NextPoll()->due <= std::chrono::steady_clock::now()) {
            const auto next = NextPoll();
            // The poll leaves the list while it is asked about and goes back in with a longer wait
            // if there is no verdict, so a decided one needs no further removal.
            Poll poll = std::move(*next);
            polls_.erase(next);
            lock.unlock();
            const bool decided = AskStatus(poll);
            lock.lock();
            if (!decided) {
                // Still pending, or no answer: ask again later, less and less often.
                poll.wait = std::min(poll.wait * 2, setup_.pollDelay * kMaxPollFactor);
                poll.due = std::chrono::steady_clock::now() + poll.wait;
                polls_.push_back(std::move(poll));
            }
            continue;
        }
        if (paused_ || queue_.empty()) continue;
        // A copy, for use without the lock. Send adds at the back and this thread alone removes,
        // so the front is still this run when pop_front follows.
        const Run run = queue_.front();
        lock.unlock();
        const Outcome outcome = Attempt(run);
        lock.lock();
        if (outcome == Outcome::Done) {
            queue_.pop_front();
            wait = setup_.retryDelay;
            continue;
        }
        // Unreachable: every waiting run says so until the next attempt.
        if (outcome == Outcome::Unanswered)
            for (const Run& r : queue_) status_[r.ticket] = "OFFLINE";
        ++changes_;
        // A new fetch ends the wait as well, so that it is not held up by the backoff.
        wake_.wait_for(lock, wait, [this] { return stop_ || retryNow_ || !fetches_.empty(); });
        retryNow_ = false;
        // Doubled after the wait, so the default delays are 5, 10, 20, 40 and then 80 seconds
        // (5000 ms times 16). A run that is done sets it back to the first.
        wait = std::min(wait * 2, setup_.retryDelay * (1 << kMaxDoublings));
    }
}

#if !defined(__EMSCRIPTEN__)
// Call without mutex_ held. Registers once: with an id in hand it returns at once, otherwise it
// posts a name and takes nothing but a 201 with both id and secret.
bool RunSender::EnsurePlayer() {
    {
        const std::lock_guard lock(mutex_);
        if (!playerId_.empty()) return true;
    }
    httplib::Client http(setup_.address);
    http.set_connection_timeout(setup_.timeout);
    http.set_read_timeout(setup_.timeout);
    const auto r = http.Post("/players", nlohmann::json{{"name", PlayerName(setup_.playerName)}}.dump(),
                             "application/json");
    if (!r || r->status != 201) {
        if (r) engine::LogWarn("online scores: POST /players: {}", ReasonOf(r));
        return false;
    }
    const nlohmann::json j = nlohmann::json::parse(r->body, nullptr, false);
    if (!j.is_object() || !j.contains("id") || !j.contains("secret")) return false;
    const std::string id = j.value("id", ""), secret = j.value("secret", "");
    // If this write fails the player still serves for this session, and the next one registers
    // anew.
    WriteText(setup_.folder / "online-player.json",
              nlohmann::json{{"server", setup_.address}, {"id", id}, {"secret", secret}}.dump(2) + "\n",
              /*private_=*/true);
    const std::lock_guard lock(mutex_);
    playerId_ = id;
    playerSecret_ = secret;
    return true;
}

RunSender::Fetched RunSender::Get(const std::string& path) {
    httplib::Client http(setup_.address);
    http.set_connection_timeout(setup_.timeout);
    http.set_read_timeout(setup_.timeout);
    const auto r = http.Get(path);
    if (!r) return {};
    return {r->status, r->body};
}

// Done means that the run leaves the queue, whether accepted or refused; the other two outcomes
// keep it at the front with its file for another attempt.
RunSender::Outcome RunSender::Attempt(const Run& run) {
    const std::optional<std::string> body = ReadText(run.file);
    if (!body) {
        // Counted as done, since a file that cannot be read would otherwise block the runs behind
        // it.
        SetStatus(run.ticket, "REFUSED: the kept run " + run.file.filename().string() + " cannot be read");
        return Outcome::Done;
    }
    // The second try exists for a player the server rejects: the first clears the id, and
    // EnsurePlayer then registers a new one for the same body.
    for (int tries = 0; tries < 2; ++tries) {
        if (!EnsurePlayer()) return Outcome::Unanswered;
        httplib::Headers headers;
        {
            const std::lock_guard lock(mutex_);
            headers = {{"X-Player", playerId_}, {"X-Secret", playerSecret_}};
        }
        httplib::Client http(setup_.address);
        http.set_connection_timeout(setup_.timeout);
        http.set_read_timeout(setup_.timeout * 6);  // the server plays the run before it answers
        http.set_write_timeout(setup_.timeout);
        const auto r = http.Post("/runs", headers, *body, "application/json");
        if (!r) return Outcome::Unanswered;
        if (r->status == 403 || r->status == 401) {
            // The server no longer knows this player (its database was replaced): register again.
            const std::lock_guard lock(mutex_);
            playerId_.clear();
            playerSecret_.clear();
            continue;
        }
        // Too many requests or a server error says nothing about the run itself, so its file stays
        // and Work waits before trying again.
        if (r->status == 429 || r->status >= 500) {
            SetStatus(run.ticket, "QUEUED");
            return Outcome::Later;
        }
        std::error_code ec;
        if (r->status == 201 || r->status == 202) {
            // Removed at 202 as well as at 201, so that a later session does not send the run
            // twice.
            std::filesystem::remove(run.file, ec);
            SetStatus(run.ticket, r->status == 201 ? "VERIFIED" : "SENT");
            if (r->status == 202) {
                // Queued for the server's workers: ask for the verdict later.
                const nlohmann::json j = nlohmann::json::parse(r->body, nullptr, false);
                const std::string id = j.is_object() ? j.value("id", "") : "";
                if (IsRunId(id)) {
                    // Locked in a block of its own, apart from SetStatus, which takes the same
                    // mutex. No wake is needed: this is the worker's thread, and Work looks at
                    // polls_ again on its next pass.
                    const std::lock_guard lock(mutex_);
                    polls_.push_back({run.ticket, id, std::chrono::steady_clock::now() + setup_.pollDelay,
                                      setup_.pollDelay});
                }
            }
            return Outcome::Done;
        }
        // The remaining answers count as a refusal for good, so the file goes and the run is not
        // offered again.
        std::filesystem::remove(run.file, ec);
        engine::LogInfo("online scores: the run was refused: {}", ReasonOf(r));
        SetStatus(run.ticket, "REFUSED: " + ReasonOf(r));
        return Outcome::Done;
    }
    // Reached when both tries were rejected. The id is empty by now, so the next attempt begins
    // with a registration.
    return Outcome::Unanswered;
}

// Returning false makes Work ask again later; that covers no answer (status 0), any other code but
// 404, a body that is not JSON and a status that is neither verdict.
bool RunSender::AskStatus(const Poll& poll) {
    const Fetched answer = Get("/runs/" + poll.id + "/status");
    if (answer.status == 404) {
        // The server no longer knows the run: there will be no verdict to wait for.
        SetStatus(poll.ticket, "REFUSED: the server no longer knows the run");
        return true;
    }
    if (answer.status != 200) return false;
    const nlohmann::json j = nlohmann::json::parse(answer.body, nullptr, false);
    const std::string status = j.is_object() ? j.value("status", "") : "";
    if (status == "verified") {
        SetStatus(poll.ticket, "VERIFIED");
        return true;
    }
    if (status == "refused") {
        const std::string reason = j.value("reason", "");
        engine::LogInfo("online scores: the queued run was refused: {}", reason);
        SetStatus(poll.ticket, "REFUSED: " + (reason.empty() ? std::string("no reason given") : reason));
        return true;
    }
    return false;
}

#else
// The browser build does not send runs yet: no server answers.
bool RunSender::EnsurePlayer() {
    // Without a player or a server, Attempt answers Unanswered, so queued runs show as OFFLINE and
    // stay in the outbox.
    return false;
}

RunSender::Outcome RunSender::Attempt(const Run&) {
    return Outcome::Unanswered;
}

RunSender::Fetched RunSender::Get(const std::string&) {
    return {};
}

bool RunSender::AskStatus(const Poll&) {
    return true;
}
#endif

}  // namespace app
