/*
 * Checks when a sound source counts as playing, using a headless device that records how many
 * plays were started and how many sources it holds. The fixture registers the device with the
 * world before it creates the source, and the tests then set a clip, play it and run the app for a
 * measured time. Sounds end only as the app runs, so no real waiting is needed. The last tests
 * cover a world without its own device, a device replaced during a sound, and clips whose samples
 * are made later.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

// The samples are all 1000, since only their number matters here: seconds times the sample rate.
// Zero seconds gives a clip with no samples.
std::shared_ptr<AudioClip> ClipOf(const char* name, double seconds) {
    AudioBuffer b;
    b.samples.assign(static_cast<size_t>(seconds * b.sampleRate), 1000);
    return std::make_shared<AudioClip>(name, std::move(b));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() {
        w.SetService<AudioDevice>(device);
        source = w.CreateObject("Sound")->AddComponent<AudioSource>();
    }
    std::shared_ptr<HeadlessAudioDevice> device = std::make_shared<HeadlessAudioDevice>();
    HeadlessApp app;  // 1/60 s frames
    // This refers into app and must stay declared after it, because members are initialised in the
    // order of their declaration.
    World& w = app.world();
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> half = ClipOf("half", 0.5);
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthInRealTimeEvenWhilePaused) {
    source->SetClip(half);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Scaled game time now stands still. The clip of 0.5 s must still be heard at 0.45 s and be
    // over at 0.55 s.
    w.SetTimeScale(0);  // a paused game does not hold the sound back
    app.RunFor(0.45f);
    EXPECT_TRUE(source->isPlaying());
    app.RunFor(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device->playsStarted(), 1);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    source->SetClip(half);
    source->Play();
    app.RunFor(0.4f);
    source->Play();
    app.RunFor(0.4f);  // 0.8 s after the first start, 0.4 s after the second
    EXPECT_TRUE(source->isPlaying());
    // This is 0.55 s after the second start, so the restarted clip has run its full 0.5 s.
    app.RunFor(0.15f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingSourcePlaysUntilStopped) {
    source->SetClip(half);
    source->loop = true;
    source->Play();
    // Six times the length of the clip, so it has started over several times.
    app.RunFor(3.f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->Stop();  // stopping a silent source is harmless
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NewClipStopsThePlayingSoundButTheSameClipDoesNot) {
    source->SetClip(half);
    source->Play();
    source->SetClip(half);
    EXPECT_TRUE(source->isPlaying());
    source->SetClip(ClipOf("other", 1.0));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->SetClip(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // no clip: nothing starts
    EXPECT_FALSE(source->isPlaying());
    // The two starts are those of "half" and "other". Setting the same clip again and playing
    // without a clip add none.
    EXPECT_EQ(device->playsStarted(), 2);
}

TEST_F(AudioSourceTest, EmptyClipStartsButIsNeverPlaying) {
    source->SetClip(ClipOf("silence", 0));
    // Looping is the hard case: a loop of no length would never reach an end, yet it must not
    // count as playing.
    source->loop = true;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MutedSourceGoesOnPlayingSilently) {
    source->SetClip(half);
    source->SetVolume(0.4f);
    source->SetMute(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.f);
    source->SetMute(false);
    // Muting leaves the stored volume alone, so 0.4 returns without being set again.
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.4f);
    source->SetVolume(3.f);
    // Volumes are held between 0 and 1: 3 becomes 1 and -1 becomes 0.
    EXPECT_FLOAT_EQ(source->volume(), 1.f);
    source->SetVolume(-1.f);
    EXPECT_FLOAT_EQ(source->volume(), 0.f);
}

TEST_F(AudioSourceTest, InactiveSourceDoesNotPlayAndDeactivationStopsIt) {
    source->SetClip(half);
    source->loop = true;
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->gameObject().SetActive(true);
    // The object is active again and only the component is off, which has to block playing by
    // itself.
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // Only the very first Play reached the device. Activating the object again did not start the
    // loop a second time.
    EXPECT_EQ(device->playsStarted(), 1);
}

TEST_F(AudioSourceTest, SourcesPlayIndependentlyAndDestroyedOnesFreeTheirSlot) {
    auto* other = source->gameObject().AddComponent<AudioSource>(ClipOf("long", 2.0));
    source->SetClip(half);
    source->Play();
    other->Play();
    EXPECT_EQ(device->sourceCount(), 2);
    app.RunFor(1.f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    w.Destroy(&source->gameObject());
    // Both sources sit on the destroyed object, and one frame is run so that the removal has taken
    // effect before the count is read.
    app.RunFrames(1);
    EXPECT_EQ(device->sourceCount(), 0);
}

TEST(AudioDeviceTest, WorldWithoutDeviceGetsAHeadlessOne) {
    HeadlessApp app;
    auto* source = app.world().CreateObject("Sound")->AddComponent<AudioSource>(ClipOf("c", 0.25));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // No device was registered, so the one found here was supplied on demand. The cast proves its
    // type.
    auto* device = dynamic_cast<HeadlessAudioDevice*>(app.world().GetService<AudioDevice>());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->playsStarted(), 1);
}

TEST(AudioDeviceTest, ReplacedDeviceForgetsTheOldSounds) {
    HeadlessApp app;
    World& w = app.world();
    auto first = std::make_shared<HeadlessAudioDevice>();
    w.SetService<AudioDevice>(first);
    auto* source = w.CreateObject("Sound")->AddComponent<AudioSource>(ClipOf("c", 1.0));
    source->Play();
    auto second = std::make_shared<HeadlessAudioDevice>();
    w.SetService<AudioDevice>(second);
    // The new device knows nothing of the sound started on the first one, so the source must not
    // go on reporting it.
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(second->playsStarted(), 1);
    EXPECT_EQ(second->sourceCount(), 1);
}

}  // namespace

namespace {

// A clip that waits to be rendered counts as playing at once and starts at the first frame after
// it is rendered; stopped meanwhile, it never starts.
TEST_F(AudioSourceTest, AClipThatWaitsToBeRenderedStartsOnceItIs) {
    auto song = std::make_shared<AudioClip>(
        "song", [] { return ClipOf("song", 2.0)->Samples(); }, true);
    source->SetClip(song);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    app.RunFrames(3);
    // Running frames does not render a waiting clip. Someone has to call Render, and until then
    // the device sees no start.
    EXPECT_FALSE(song->rendered());
    EXPECT_EQ(device->playsStarted(), 0);
    song->Render();
    app.RunFrames(1);
    EXPECT_EQ(device->playsStarted(), 1);
    EXPECT_TRUE(source->isPlaying());
    // At 1/60 s a frame this is longer than the 2 s of the song, counted from its real start.
    app.RunFrames(150);  // 2.5 s: over
    EXPECT_FALSE(source->isPlaying());

    auto later = std::make_shared<AudioClip>(
        "later", [] { return ClipOf("later", 2.0)->Samples(); }, true);
    source->SetClip(later);
    source->Play();
    // Stop also cancels a start that is still pending, so the later Render must leave the count at
    // 1.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    later->Render();
    app.RunFrames(2);
    EXPECT_EQ(device->playsStarted(), 1);
    EXPECT_FALSE(source->isPlaying());

    // Without `waits`, a clip is rendered when first played.
    auto effect = std::make_shared<AudioClip>("effect", [] { return ClipOf("effect", 0.5)->Samples(); });
    source->SetClip(effect);
    source->Play();
    EXPECT_TRUE(effect->rendered());
    // The starts are the song and the effect. The cancelled clip never became one.
    EXPECT_EQ(device->playsStarted(), 2);
}

}  // namespace
