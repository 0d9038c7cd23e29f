/*
 * Turns a replay into the bytes of a file and back. Compose appends the mark, the format number,
 * three length-prefixed parts and the checksum; Parse walks the same order with one cursor and
 * throws at the first thing that does not fit. The layout and checksum are verified before any
 * JSON is parsed, and the trailer is read before the frames because its values limit how much is
 * unpacked and decoded. Load and Write join this to the disk.
 */
#include "engine/replay/ReplayFile.h"

#if EGGSTORM_HAS_ZLIB
#include <zlib.h>
#endif

#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/JsonDepth.h"

namespace engine {

namespace {

// A string_view leaves out the literal's closing zero, so the mark is exactly 16 bytes in the
// file, newline included.
constexpr std::string_view kMark = "EGGSTORM REPLAY\n";

// The xor comes before the multiplication, and the product wraps modulo 2^32; both are part of the
// hash, so changing either makes existing files fail their checksum. No bytes at all give the
// starting value.
uint32_t Fnv1a(std::span<const uint8_t> bytes) {
    uint32_t h = 2166136261u;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 16777619u;
    }
    return h;
}

// Shifting instead of copying memory keeps the order the same on any host: 0x01020304 is written
// as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The length is stored in 32 bits, so a part must stay below 4 GiB.
void PutPart(std::vector<uint8_t>& out, std::span<const uint8_t> part) {
    PutU32(out, static_cast<uint32_t>(part.size()));
    out.insert(out.end(), part.begin(), part.end());
}

// The frames are stored as a packing byte (kRaw, kDeflated), their size and their bytes.
constexpr uint8_t kRaw = 0, kDeflated = 1;
// More than any run records; a larger size is a bad file.
constexpr uint32_t kMaxFramesBytes = 256u << 20;

// The five bytes in front are the packing byte and the size of the raw bytes, not of the packed
// ones: Unpack needs the raw size to make its buffer. When compression fails or zlib is absent,
// the bytes are stored as they are.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out(5);
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i) + 1] = static_cast<uint8_t>(raw.size() >> (8 * i));
#if EGGSTORM_HAS_ZLIB
    // compressBound is the largest result possible, so compress2 has room enough. It takes n as
    // the room and gives it back as the bytes written, hence the second resize.
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    out.resize(5 + n);
    if (compress2(out.data() + 5, &n, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) ==
        Z_OK) {
        out[0] = kDeflated;
        out.resize(5 + n);
        return out;
    }
    // Drops the room made for the deflated bytes, so that the raw ones start right after the head.
    out.resize(5);
#endif
    out[0] = kRaw;
    out.insert(out.end(), raw.begin(), raw.end());
    return out;
}

// Empty when fine, else why not. `frames`: the most frames the bytes may hold (the trailer's count),
// which bounds their size before anything is unpacked.
std::string Unpack(std::span<const uint8_t> packed, uint64_t frames, std::vector<uint8_t>& raw) {
    if (packed.size() < 5) return "its frames are cut short";
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i) size |= static_cast<uint32_t>(packed[static_cast<size_t>(i) + 1]) << (8 * i);
    if (size > kMaxFramesBytes) return "its frames claim " + std::to_string(size) + " bytes";
    // The last run of quiet frames and the end mark follow the last frame.
    const uint64_t most = frames * kMaxFrameBytes + 12;
    // kMaxFrameBytes is 11 + 5 + 11 + 2 + 64 * 16 = 1053, so one frame allows 1065 bytes and 3600
    // frames 3,790,812. Checked before the resize below, so that a false size cannot claim a large
    // buffer.
    if (size > most)
        return "its frames claim " + std::to_string(size) + " bytes, more than " + std::to_string(frames) +
               " frames can take (" + std::to_string(most) + ")";
    const auto data = packed.subspan(5);
    if (packed[0] == kRaw) {
        if (data.size() != size) return "its frames are not the size they claim";
        raw.assign(data.begin(), data.end());
        return {};
    }
    if (packed[0] != kDeflated) return "its frames are packed in an unknown way";
#if EGGSTORM_HAS_ZLIB
    raw.resize(size);
    uLongf n = size;
    const int rc = uncompress(raw.data(), &n, data.data(), static_cast<uLong>(data.size()));
    // uncompress lowers n to what it wrote, so a stream that ends before the claimed size is
    // refused too.
    if (rc != Z_OK || n != size) return "its frames cannot be unpacked";
    return {};
#else
    return "its frames are deflated, which this build cannot unpack";
#endif
}

// A null value becomes an empty object, because Parse accepts only objects as header and trailer.
std::vector<uint8_t> Bytes(const nlohmann::json& j) {
    const std::string s = j.is_null() ? "{}" : j.dump();
    return {s.begin(), s.end()};
}

}  // namespace

std::vector<uint8_t> ReplayFile::Compose(const nlohmann::json& header, const std::vector<uint8_t>& frames,
                                         const nlohmann::json& trailer) {
    std::vector<uint8_t> out(kMark.begin(), kMark.end());
    PutU32(out, kFormat);
    PutPart(out, Bytes(header));
    PutPart(out, Pack(frames));
    PutPart(out, Bytes(trailer));
    // The sum is computed before PutU32 appends anything, so it covers every byte up to itself and
    // not its own four.
    PutU32(out, Fnv1a(out));
    return out;
}

void ReplayFile::Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::string why;
    if (!ReplaceFile(file, std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why))
        throw ReplayError("replay " + file.string() + ": " + why);
}

ReplayFile ReplayFile::Load(const std::filesystem::path& file) {
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(file, kMaxReplayFileBytes, why);
    if (!text) {
        // symlink_status does not follow a link, so a link whose target is gone counts as present
        // and gets only the reader's reason.
        const bool missing = !std::filesystem::exists(std::filesystem::symlink_status(file));
        throw ReplayError("replay " + file.string() + (missing ? ": cannot open the file: " : ": ") + why);
    }
    const std::vector<uint8_t> bytes(text->begin(), text->end());
    return Parse(bytes, file.string());
}

ReplayFile ReplayFile::Parse(const std::vector<uint8_t>& bytes, const std::string& name) {
    const std::string prefix = "replay " + name + ": ";
    auto fail = [&](const std::string& why) -> ReplayError { return ReplayError(prefix + why); };
    const size_t size = bytes.size();
    if (size < kMark.size() || std::memcmp(bytes.data(), kMark.data(), kMark.size()) != 0)
        throw fail("not a replay file (it does not start with the replay mark)");
    // The cursor never passes size: both readers below compare with size - at before they advance,
    // which also means the subtraction cannot wrap.
    size_t at = kMark.size();
    auto u32 = [&](const char* what) {
        if (size - at < 4)
            throw fail("truncated: the file ends (after " + std::to_string(size) + " bytes) before its " +
                       what);
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
        at += 4;
        return v;
    };
    const uint32_t format = u32("format number");
    // Checked before the parts, so that a file of another format is reported as that and not as
    // truncated or corrupt.
    if (format != kFormat)
        throw fail("replay format " + std::to_string(format) + "; this game reads format " +
                   std::to_string(kFormat));
    auto part = [&](const char* what) {
        const uint32_t n = u32(what);
        if (size - at < n)
            throw fail(std::string("truncated: the file ends (after ") + std::to_string(size) +
                       " bytes) inside its " + what);
        // A view into `bytes`, not a copy.
        std::span<const uint8_t> p(bytes.data() + at, n);
        at += n;
        return p;
    };
    const auto header = part("header");
    const auto frames = part("frames");
    const auto trailer = part("trailer");
    // Kept because reading the checksum moves the cursor past the bytes it covers.
    const size_t summed = at;
    const uint32_t sum = u32("checksum");
    if (at != size) throw fail("corrupt: " + std::to_string(size - at) + " bytes follow the checksum");
    if (sum != Fnv1a(std::span<const uint8_t>(bytes.data(), summed)))
        throw fail("corrupt: the checksum does not match the contents");

    ReplayFile r;
    // Nesting is measured on the text before a tree is built from it. The last argument of parse
    // turns exceptions off, so bad text comes back as a discarded value; an array or a bare number
    // is refused as well.
    auto json = [&](std::span<const uint8_t> p, const char* what) {
        if (JsonDepth(std::string_view(reinterpret_cast<const char*>(p.data()), p.size())) > kMaxJsonDepth)
            throw fail(std::string("corrupt: the ") + what + " nests more than " +
                       std::to_string(kMaxJsonDepth) + " levels deep");
        nlohmann::json j = nlohmann::json::parse(p.begin(), p.end(), nullptr, false);
        if (j.is_discarded() || !j.is_object())
            throw fail(std::string("corrupt: the ") + what + " is not JSON");
        return j;
    };
    r.header = json(header, "header");
    r.trailer = json(trailer, "trailer");
    // The trailer's count bounds the frames decoded; a replay cut short by a crash has none.
    uint64_t frameCount = kMaxReplayFrames;
    if (const auto it = r.trailer.find("frames"); it != r.trailer.end()) {
        // The type is tested before the value is fetched: -1, 5.0 and "5" are all refused, not
        // converted.
        if (!it->is_number_unsigned() || it->get<uint64_t>() > kMaxReplayFrames)
            throw fail("corrupt: its trailer's \"frames\" must be a whole number from 0 to " +
                       std::to_string(kMaxReplayFrames));
        frameCount = it->get<uint64_t>();
    }
    const auto timed = r.trailer.find("gameSeconds");
    if (timed != r.trailer.end()) {
        if (!timed->is_number() || !std::isfinite(timed->get<double>()) || timed->get<double>() < 0)
            throw fail("corrupt: its trailer's \"gameSeconds\" must be a number of seconds, 0 or more");
    }
    // Without the game time that bounds playback, at most a minute of frames.
    const bool untimed = timed == r.trailer.end() && frameCount > kMaxFramesUntimed;
    // A count of 3600 without game seconds passes; 3601 is refused here.
    if (untimed && r.trailer.contains("frames"))
        throw fail(
            "corrupt: its trailer claims " + std::to_string(frameCount) +
            " frames but not the game seconds they take (\"gameSeconds\"), which a replay of more than " +
            std::to_string(kMaxFramesUntimed) + " frames must record");
    // Reached only when the trailer gives no count either: the limit drops from 10,000,000 to 3600
    // frames.
    if (untimed) frameCount = kMaxFramesUntimed;
    std::vector<uint8_t> raw;
    if (const std::string why = Unpack(frames, frameCount, raw); !why.empty()) throw fail("corrupt: " + why);
    try {
        r.frames = DecodeReplayFrames(raw, frameCount);
    } catch (const std::exception& e) {
        // The decoder's message knows nothing of the file, so it is thrown again with the replay's
        // name in front.
        throw fail(std::string("corrupt: ") + e.what() +
                   (untimed ? " (its trailer records neither its frames nor its game seconds)" : ""));
    }
    return r;
}

}  // namespace engine
