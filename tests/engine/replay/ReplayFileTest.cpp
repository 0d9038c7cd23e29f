// Replay files: the frames come back exactly as recorded, every kind of input
// included, and a file that is cut short, altered or not a replay at all is
// refused with a message naming the file and the reason.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "engine/core/TempDir.h"
#include "engine/replay/ReplayCodec.h"
#include "engine/replay/ReplayFile.h"

using namespace engine;

namespace {

// Rounds both coordinates with QuantizePosition before storing them. The round-trip test compares
// events with ==, so an unrounded 360.3 could come back as the nearest step and fail although the
// codec had done its work.
InputEvent Pointer(int id, TouchPhase phase, float x, float y) {
    InputEvent e;
    e.kind = InputKind::Pointer;
    e.id = id;
    e.phase = phase;
    e.pos = {InputEvent::QuantizePosition(x), InputEvent::QuantizePosition(y)};
    return e;
}
InputEvent KeyEvent(Key k, bool down) {
    InputEvent e;
    e.kind = InputKind::Key;
    e.key = k;
    e.down = down;
    return e;
}
// A focus event has no field of its own: `down` holds whether the focus was gained.
InputEvent Focus(bool gained) {
    InputEvent e;
    e.kind = InputKind::Focus;
    e.down = gained;
    return e;
}
// The wheel's amount travels in pos.y with x at 0. Unlike a pointer's position it is stored as
// given, without rounding.
InputEvent Wheel(float lines) {
    InputEvent e;
    e.kind = InputKind::Wheel;
    e.pos = {0, lines};
    return e;
}
InputEvent Stick(float x, float y) {
    InputEvent e;
    e.kind = InputKind::Stick;
    e.pos = {x, y};
    return e;
}

// One frame as the tests describe it. `check` asks Encode to put a check value just ahead of this
// frame.
struct Frame {
    float time;
    std::vector<InputEvent> events;
    bool check = false;
};

// A run with every kind of event, frame times that change (whole microseconds and not), runs of
// quiet frames, a drag of two fingers, a frame with many events, and check values.
std::vector<Frame> SampleRun() {
    // The pieces add up to 1 + 40 + 1 + 30 + 1 + 1 + 500 = 574 frames. That number is written out
    // in the messages UnpackedFramesAreBoundedByTheTrailersCount expects, so adding or dropping a
    // frame here means changing it there too.
    std::vector<Frame> run;
    run.push_back({1.f / 60, {}, true});
    for (int i = 0; i < 40; ++i) run.push_back({1.f / 60, {}});
    run.push_back({0.016667f, {Pointer(-1, TouchPhase::Began, 360.3f, 1000.7f)}});
    // The frame time cycles through three values (i % 3) while the y step grows with i * i, so
    // neither the time nor the movement stays constant from frame to frame. Checks fall on i = 10,
    // 20 and 30.
    for (int i = 1; i <= 30; ++i)
        run.push_back({0.016667f + 0.000013f * static_cast<float>(i % 3),
                       {Pointer(-1, TouchPhase::Moved, 360.3f + 7.5f * i, 1000.7f - 3.25f * i * i)},
                       i % 10 == 0});
    run.push_back({0.1f,
                   {Pointer(0, TouchPhase::Began, -20.f, 1400.f), Pointer(-1, TouchPhase::Ended, 600, 900),
                    KeyEvent(Key::Space, true), KeyEvent(Key::F12, false), Focus(false), Focus(true),
                    Stick(-0.75f, 0.1f), Stick(0, 1.f), KeyEvent(Key::PadA, true), Wheel(-2.5f)}});
    std::vector<InputEvent> many;
    // With the cancel below this makes 41 events, under the 64 a frame may hold. The ids cycle 0,
    // 1, 2, so neighbouring events belong to different fingers.
    for (int i = 0; i < 40; ++i) many.push_back(Pointer(i % 3, TouchPhase::Moved, 10.f * i, 5.f * i));
    many.push_back(Pointer(0, TouchPhase::Canceled, 0, 0));
    run.push_back({0.f, many});
    // The check at i == 250 lands inside a run of otherwise equal quiet frames, at frame 74 + 250
    // = 324. It must come back on exactly that frame, not at either end of the run.
    for (int i = 0; i < 500; ++i) run.push_back({0.02f, {}, i == 250});
    return run;
}

std::vector<uint8_t> Encode(const std::vector<Frame>& run) {
    ReplayEncoder enc(16);
    uint32_t check = 7;
    for (const Frame& f : run) {
        // AddCheck comes before AddFrame because a check belongs to the frame added next. The
        // values come from a counter starting at 7, multiplied in 32 bits with wraparound: the
        // first is 7 * 2654435761 mod 2^32 = 1401181143. FramesComeBackExactly repeats the same
        // sequence, so the two must change together.
        if (f.check) enc.AddCheck(check++ * 2654435761u);
        enc.AddFrame(f.time, f.events);
    }
    return enc.Finish();
}

TEST(ReplayCodecTest, FramesComeBackExactly) {
    const std::vector<Frame> run = SampleRun();
    const std::vector<uint8_t> bytes = Encode(run);
    const ReplayFrames back = DecodeReplayFrames(bytes);
    ASSERT_EQ(back.frameCount(), run.size());
    uint32_t check = 7;
    size_t nextCheck = 0;
    for (size_t i = 0; i < run.size(); ++i) {
        SCOPED_TRACE(i);
        // Compares the bits, not the float values, so that even a difference == would overlook,
        // such as 0 against -0, counts as a failure.
        EXPECT_EQ(std::bit_cast<uint32_t>(back.frameTimes[i]), std::bit_cast<uint32_t>(run[i].time));
        const auto events = back.EventsOf(i);
        ASSERT_EQ(events.size(), run[i].events.size());
        for (size_t k = 0; k < events.size(); ++k) EXPECT_EQ(events[k], run[i].events[k]) << k;
        if (run[i].check) {
            ASSERT_LT(nextCheck, back.checks.size());
            EXPECT_EQ(back.checks[nextCheck].frame, i);
            EXPECT_EQ(back.checks[nextCheck].value, check++ * 2654435761u);
            ++nextCheck;
        }
    }
    // Catches checks the decoder returns beyond those recorded; the loop alone would not notice
    // them.
    EXPECT_EQ(nextCheck, back.checks.size());
}

TEST(ReplayCodecTest, QuietFramesAndSteadyDragsTakeLittleRoom) {
    ReplayEncoder enc;
    for (int i = 0; i < 6000; ++i) enc.AddFrame(1.f / 60, {});
    EXPECT_LT(enc.Finish().size(), 16u) << "a run of quiet frames is one record";

    // Position changes by the same (2.5, -1.25) each frame, so only the first event brings a new
    // id and a new step. The limit is 3000 bytes for the 600 frames.
    ReplayEncoder drag;
    for (int i = 0; i < 600; ++i) {
        const InputEvent e = Pointer(9, TouchPhase::Moved, 100.f + 2.5f * i, 1000.f - 1.25f * i);
        drag.AddFrame(1.f / 60, {&e, 1});
    }
    EXPECT_LT(drag.Finish().size(), 600u * 5) << "a steady drag costs a few bytes a frame";
}

TEST(ReplayCodecTest, BadFramesAreRefusedWithWhereTheyGoWrong) {
    const std::vector<uint8_t> good = Encode(SampleRun());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    // `cut` loses its second half, the end mark included, while `extra` is a complete stream with
    // one more byte behind it. Together they show that the decoder wants the end mark to be
    // present and to be last.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> extra = good;
    extra.push_back(0x03);
    const Case cases[] = {
        {"empty", {}, "end early"},
        {"cut in half", cut, "end early"},
        {"unknown record", {0x01, 0x10, 0x7F, 0x05}, "unknown record"},
        {"frame before a frame time", {0x10, 0x02, 0x05}, "before any frame time"},
        {"endless number",
         {0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
         "too long"},
        {"key out of range", {0x01, 0x00, 0x10, 0x09, 0xF0, 0x05}, "key code"},
        {"stationary pointer", {0x01, 0x00, 0x10, 0x10, 0x00, 0x00, 0x05}, "phase"},
        {"unknown kind", {0x01, 0x00, 0x10, 0x07, 0x05}, "unknown kind"},
        {"bytes after the end", extra, "follow the end"},
        {"a huge run", {0x01, 0x00, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x05}, "bad length"},
        // One frame claiming 268 M one-byte events: refused before any is read.
        {"a frame of 268 M events",
         {0x01, 0x00, 0x1F, 0x80, 0x80, 0x80, 0x80, 0x01, 0x03, 0x05},
         "a frame has 268435456 events; at most 64 are kept"},
        {"a frame of 65 events", {0x01, 0x00, 0x1F, 0x41, 0x03, 0x05}, "65 events; at most 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeReplayFrames(c.bytes);
            // A non-fatal failure, so the remaining cases still run when one is wrongly accepted.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// kMaxFrameBytes bounds what the encoder writes for one frame, at its worst: after a run of quiet
// frames, with a check, a new frame time and 64 pointers, each with a new id and a far jump.
TEST(ReplayCodecTest, TheLargestFrameFitsItsBound) {
    ReplayEncoder enc(16);
    enc.AddFrame(0.f, {});
    enc.AddFrame(0.f, {});
    // Finish is called here only to measure; the same encoder goes on afterwards, and the decode
    // at the end finds all three frames. Leaving the quiet run out of `before` charges its bytes
    // to the big frame, which is the one that forces it to be written.
    const size_t before = enc.Finish().size() - 3;  // less the quiet run and the end mark
    std::vector<InputEvent> worst;
    // (1 << 30) - 64 is the largest float below 2^30, as floats of that size lie 64 apart.
    // Dividing by kPositionSteps turns that count of steps into a position.
    const float far = static_cast<float>((1 << 30) - 64) / InputEvent::kPositionSteps;
    for (int i = 0; i < static_cast<int>(kMaxEventsPerFrame); ++i) {
        // Signs alternate so each event differs from the one before as much as possible: i = 0 has
        // id -1000000 at (-far, far), i = 1 has id 999999 at (far, -far).
        const float s = i % 2 ? far : -far;
        worst.push_back(Pointer(i % 2 ? 1'000'000 - i : -1'000'000 + i, TouchPhase::Moved, s, -s));
    }
    enc.AddCheck(0xFFFFFFFFu);
    enc.AddFrame(1.f / 3, worst);
    const std::vector<uint8_t> bytes = enc.Finish();
    // The 1 taken off is the end mark. What remains is the quiet run, the check, the new frame
    // time and the 64 events.
    EXPECT_LE(bytes.size() - 1 - before, kMaxFrameBytes);
    EXPECT_EQ(DecodeReplayFrames(bytes, 3).frameCount(), 3u);
}

class ReplayFileTest : public ::testing::Test {
  protected:
    static std::vector<uint8_t> Sample() {
        return ReplayFile::Compose({{"version", "1.2"}, {"seed", 4}}, Encode(SampleRun()),
                                   {{"frames", SampleRun().size()}});
    }
    // Gives the refusal's text, or "accepted" if the bytes parse. Only ReplayError is caught, so
    // an exception of another type fails the test instead of passing for a refusal.
    static std::string RefusalOf(const std::vector<uint8_t>& bytes) {
        try {
            ReplayFile::Parse(bytes, "r.bin");
        } catch (const ReplayError& e) {
            return e.what();
        }
        return "accepted";
    }
};

TEST_F(ReplayFileTest, WrittenFileLoadsWithItsHeaderFramesAndTrailer) {
    testing_support::TempDir dir;
    ReplayFile::Write(dir / "r.bin", Sample());
    const ReplayFile r = ReplayFile::Load(dir / "r.bin");
    EXPECT_EQ(r.header["version"], "1.2");
    EXPECT_EQ(r.header["seed"], 4);
    EXPECT_EQ(r.trailer["frames"], SampleRun().size());
    EXPECT_EQ(r.frames.frameCount(), SampleRun().size());
    // The temporary file must be gone once Write has returned.
    EXPECT_FALSE(std::filesystem::exists(dir / "r.bin.tmp"));
}

TEST_F(ReplayFileTest, FramesBeyondTheTrailersCountAreRefused) {
    const auto run = SampleRun();
    // The trailer's count is an upper limit, not an exact one: for 574 frames 579 is read and 573
    // refused, and a trailer without a count is read as well. A count of 0 fails earlier, on the
    // frames' size.
    const struct {
        nlohmann::json trailer;
        const char* says;  // empty: read
    } cases[] = {
        {{{"frames", run.size()}}, ""},
        {{{"frames", run.size() + 5}}, ""},
        {{{"result", "cut short"}}, ""},
        {{{"frames", run.size() - 1}}, "more frames than the"},
        {{{"frames", 0}}, "more than 0 frames can take"},
        {{{"frames", "many"}}, "its trailer's \"frames\" must be a whole number"},
        {{{"frames", -1}}, "its trailer's \"frames\" must be a whole number"},
        {{{"frames", 20'000'000}}, "its trailer's \"frames\" must be a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trailer.dump());
        const std::string why = RefusalOf(ReplayFile::Compose({{"seed", 4}}, Encode(run), c.trailer));
        if (*c.says == '\0') {
            EXPECT_EQ(why, "accepted");
        } else {
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
        }
    }
}

// The frames' unpacked size is checked against what the trailer's count of frames can take before
// anything is unpacked: a small file claiming 200 MiB of frames is refused at once.
TEST_F(ReplayFileTest, UnpackedFramesAreBoundedByTheTrailersCount) {
    const auto run = SampleRun();
    const uint64_t frames = run.size();
    const std::vector<uint8_t> good = ReplayFile::Compose({{"seed", 4}}, Encode(run), {{"frames", frames}});
    // The frames part: mark, format, the header with its size, then the frames' size, their packing
    // byte and the size they claim unpacked.
    const size_t header = good[20] | good[21] << 8 | good[22] << 16 | size_t{good[23]} << 24;
    const size_t claimAt = 24 + header + 4 + 1;
    ASSERT_EQ(good[claimAt - 1], 1) << "the sample's frames are deflated";
    // Returns the good file with another unpacked size written in, low byte first. The last four
    // bytes are then recomputed as 32-bit FNV-1a over everything before them; with the old
    // checksum the file would be refused as corrupt before its claim mattered.
    auto claiming = [&](uint64_t size) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i)
            b[claimAt + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
        uint32_t h = 2166136261u;
        for (size_t i = 0; i + 4 < b.size(); ++i) h = (h ^ b[i]) * 16777619u;
        for (int i = 0; i < 4; ++i)
            b[b.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(h >> (8 * i));
        return b;
    };
    // The largest claim that 574 frames allow. One byte more must fail on the bound, while this
    // exact value passes it and fails only because the real data unpacks to another size.
    const uint64_t most = frames * kMaxFrameBytes + 12;
    const struct {
        uint64_t claim;
        const char* says;
    } cases[] = {
        {200u << 20, "its frames claim 209715200 bytes, more than 574 frames can take"},
        {most + 1, "more than 574 frames can take"},
        // Within the bound the claim is checked against what unpacks.
        {most, "its frames cannot be unpacked"},
    };
    ASSERT_EQ(frames, 574u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.claim);
        const std::string why = RefusalOf(claiming(c.claim));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

// A few hundred bytes can hold days of quiet frames; only a trailer that records the run's game
// seconds (which bound playback) may claim more than a minute of them.
TEST_F(ReplayFileTest, MoreThanAMinuteOfFramesNeedsTheRecordedGameSeconds) {
    // One frame time, then a run of `n` quiet frames.
    auto quiet = [](uint64_t n) {
        std::vector<uint8_t> b{0x01, 0x00, 0x03};
        // Writes n seven bits at a time, lowest first, with the high bit set on all but the last
        // byte: 3600 becomes 0x90 0x1C. Ten million takes four bytes, so the run's length ends at
        // byte 6 and the expected message names byte 7.
        for (; n >= 0x80; n >>= 7) b.push_back(static_cast<uint8_t>(n | 0x80));
        b.push_back(static_cast<uint8_t>(n));
        b.push_back(0x05);
        return b;
    };
    const uint64_t minute = ReplayFile::kMaxFramesUntimed;
    // The limit is exact: `minute` frames pass without game seconds and one more does not. A
    // recorded gameSeconds of 0 is enough for parsing, since that value is only enforced during
    // playback.
    const struct {
        uint64_t frames;
        nlohmann::json trailer;
        const char* says;  // empty: read
    } cases[] = {
        {10'000'000, {{"frames", 10'000'000}}, "claims 10000000 frames but not the game seconds they take"},
        {10'000'000, nlohmann::json::object(),
         "the 3600 it claims) at byte 7 of the frames (its trailer records neither its frames nor its game "
         "seconds)"},
        {minute + 1, {{"frames", minute + 1}}, "but not the game seconds they take"},
        {minute, {{"frames", minute}}, ""},
        {minute, nlohmann::json::object(), ""},
        {100'000, {{"frames", 100'000}, {"gameSeconds", 1666.7}}, ""},
        {100'000, {{"frames", 100'000}, {"gameSeconds", 0}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trailer.dump());
        const std::vector<uint8_t> file = ReplayFile::Compose({{"seed", 1}}, quiet(c.frames), c.trailer);
        if (c.frames == 10'000'000) {
            EXPECT_LT(file.size(), 800u);
        }
        const std::string why = RefusalOf(file);
        if (*c.says == '\0') {
            EXPECT_EQ(why, "accepted");
        } else {
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
        }
    }
}

TEST_F(ReplayFileTest, EveryCutShortFileIsRefusedAsTruncated) {
    const std::vector<uint8_t> good = Sample();
    // Starts at 16 because the mark fills the first 16 bytes; the format number follows at byte
    // 16. A shorter piece cannot be recognised as a replay, so it would not be called truncated.
    for (size_t n = 16; n < good.size(); ++n) {
        const std::string why = RefusalOf({good.begin(), good.begin() + static_cast<long>(n)});
        ASSERT_NE(why.find("replay r.bin: truncated"), std::string::npos) << n << ": " << why;
    }
}

TEST_F(ReplayFileTest, BadFilesAreRefusedWithTheirReason) {
    const std::vector<uint8_t> good = Sample();
    // Changes one byte and leaves the checksum stale. The "another format" case therefore also
    // shows that the format is judged before the checksum, or its message would say corrupt.
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    const std::string garbage = "\x89PNG\r\n\x1a\n this is a picture, not a replay";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", {}, "not a replay file"},
        {"garbage", {garbage.begin(), garbage.end()}, "not a replay file"},
        {"another format", with(16, 9), "replay format 9; this game reads format 1"},
        {"a flipped byte in the frames", with(good.size() / 2, static_cast<uint8_t>(~good[good.size() / 2])),
         "corrupt: the checksum"},
        {"a flipped checksum", with(good.size() - 1, static_cast<uint8_t>(~good.back())),
         "corrupt: the checksum"},
        {"bytes after the checksum", longer, "follow the checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = RefusalOf(c.bytes);
        EXPECT_NE(why.find("replay r.bin: "), std::string::npos) << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

// Load reports a file it cannot open with the same ReplayError that Parse uses for bad contents,
// so one catch covers both.
TEST_F(ReplayFileTest, AMissingFileSaysSo) {
    testing_support::TempDir dir;
    try {
        ReplayFile::Load(dir / "none.replay");
        FAIL() << "loaded";
    } catch (const ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find("none.replay: cannot open the file"), std::string::npos)
            << e.what();
    }
}

}  // namespace
