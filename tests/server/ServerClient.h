/*
 * Wraps a blocking HTTP client so that a test can sign up a player, submit runs and rename the
 * player in single calls. NewPlayer yields the id and secret that Submit and Rename send as
 * headers, so signing up comes first. Replies become an Answer in one place, where an error status
 * is plain data but a missing reply throws.
 */
#pragma once
// A small client of eggstorm-server for the end-to-end test and the bench:
// each call answers the status and the parsed JSON (or the raw body).

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Submission.h"

namespace server_testing {

struct Answer {
    int status = 0;
    // Holds a discarded value when the body is not JSON; `body` keeps the raw text either way.
    nlohmann::json json;
    std::string body;
};

struct Player {
    std::string id, secret;
};

class ServerClient final {
  public:
    ServerClient(const std::string& host, int port) : http_(host, port) {
        // In seconds. A reply that takes longer ends as a failed result, which Of turns into an
        // exception.
        http_.set_read_timeout(120);
        http_.set_write_timeout(60);
    }

    Answer Get(const std::string& path) { return Of(http_.Get(path)); }
    Answer Post(const std::string& path, const std::string& body, const httplib::Headers& headers = {}) {
        return Of(http_.Post(path, headers, body, "application/json"));
    }

    Player NewPlayer(const std::string& name) {
        const Answer a = Post("/players", nlohmann::json{{"name", name}}.dump());
        // Unlike the other calls, this one throws on an unexpected status, since without an id and
        // secret there is no Player to return.
        if (a.status != 201)
            throw std::runtime_error("POST /players answered " + std::to_string(a.status) + " " + a.body);
        return {a.json.at("id"), a.json.at("secret")};
    }
    Answer Submit(const Player& p, const std::string& body) {
        return Post("/runs", body, {{"X-Player", p.id}, {"X-Secret", p.secret}});
    }
    Answer Submit(const Player& p, const server::Claim& claim, const std::vector<uint8_t>& replay) {
        return Submit(p, server::ComposeSubmission(claim, replay));
    }
    Answer Rename(const Player& p, const std::string& name) {
        return Of(http_.Put("/players/" + p.id, {{"X-Secret", p.secret}, {"X-Player", p.id}},
                            nlohmann::json{{"name", name}}.dump(), "application/json"));
    }
    httplib::Client& http() { return http_; }

  private:
    static Answer Of(const httplib::Result& r) {
        Answer a;
        if (!r) throw std::runtime_error("no answer from the server (" + httplib::to_string(r.error()) + ")");
        a.status = r->status;
        a.body = r->body;
        // The false turns off parse exceptions, so a body that is not JSON still gives an Answer.
        a.json = nlohmann::json::parse(r->body, nullptr, false);
        return a;
    }
    httplib::Client http_;
};

}  // namespace server_testing
