#pragma once
// The pairs of colliders found overlapping, by their contact ids' pair key, each with the last pass
// of the own contact pass that found it: a pair seen in a pass and not in the one before begins.
//
// Open addressing, one probe per pair found. Keys of pairs gone for a pass or more stay until the
// table is rebuilt, at the start of a pass that finds it half full; it allocates only while it
// grows.
//
// Engine-internal (OwnContactPass owns it). A pass is BeginPass, then See once for each pair
// found overlapping in it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A pair of contact ids, the smaller first.
inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
}

class PairSet final {
  public:
    // Starts the next pass.
    void BeginPass() {
        ++pass_;
        // Passes are counted in a byte: keys are dropped long before a count comes round again.
        if (used_ * 2 > keys_.size() || pass_ - rebuiltAt_ >= kMaxPassesBetweenRebuilds) Rebuild();
    }
    // Marks `key` (never 0, once per pass) as overlapping in this pass; true when it did not in
    // the pass before.
    bool See(uint64_t key) {
        const size_t mask = keys_.size() - 1;
        const uint8_t now = static_cast<uint8_t>(pass_);
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (keys_[i] == key) {
                const bool begins = static_cast<uint8_t>(passes_[i] + 1) != now;
                passes_[i] = now;
                return begins;
            }
            if (keys_[i] == 0) {
                keys_[i] = key;
                passes_[i] = now;
                // Beyond three quarters full, probes grow long: rebuilt at once.
                if (++used_ * 4 > keys_.size() * 3) Rebuild();
                return true;
            }
        }
    }

  private:
    static constexpr uint32_t kMaxPassesBetweenRebuilds = 128;
    static size_t Hash(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20); }
    // Seen in this pass or the one before.
    bool Recent(size_t i) const;
    // Keeps the keys of this pass and the one before, with room for four times as many.
    void Rebuild();

    // The keys and the byte of the pass that last saw each are kept apart, so that a probe reads
    // one key after another.
    std::vector<uint64_t> keys_ = std::vector<uint64_t>(1024);
    std::vector<uint8_t> passes_ = std::vector<uint8_t>(1024);
    std::vector<uint64_t> spareKeys_;
    std::vector<uint8_t> sparePasses_;
    size_t used_ = 0;
    uint32_t pass_ = 1, rebuiltAt_ = 1;
};

}  // namespace engine
