/*
 * Rehashes the recently seen pairs into spare arrays, dropping the rest, then swaps those arrays
 * in.
 */
#include "engine/physics/PairSet.h"

namespace engine {

bool PairSet::Recent(size_t i) const {
    // Wraps in a byte: in pass 256 (byte 0), a stored 255 gives age 1.
    const uint8_t age = static_cast<uint8_t>(static_cast<uint8_t>(pass_) - passes_[i]);
    return keys_[i] != 0 && age <= 1;
}

void PairSet::Rebuild() {
    size_t kept = 0;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (Recent(i)) ++kept;
    // Stays a power of two, as the probe mask needs: 300 kept give 2048.
    size_t cap = 1024;
    while (cap < kept * 4) cap *= 2;
    spareKeys_.assign(cap, 0);
    sparePasses_.assign(cap, 0);
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (!Recent(i)) continue;
        size_t at = Hash(keys_[i]) & (cap - 1);
        while (spareKeys_[at] != 0) at = (at + 1) & (cap - 1);
        spareKeys_[at] = keys_[i];
        sparePasses_[at] = passes_[i];
    }
    keys_.swap(spareKeys_);
    passes_.swap(sparePasses_);
    used_ = kept;
    rebuiltAt_ = pass_;
}

}  // namespace engine
