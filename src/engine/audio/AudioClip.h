#pragma once
// A named, immutable sound. The samples are shared so that any number of audio
// sources can hold the same clip without copying it. A clip may be made from a
// render function instead: its samples are rendered when first asked for (or by
// Render), on the thread that asks; such a clip is not for several threads.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioBuffer.h"

namespace engine {

class AudioClip final {
  public:
    AudioClip(std::string name, std::shared_ptr<const AudioBuffer> buffer)
        : name_(std::move(name)),
          buffer_(buffer ? std::move(buffer) : std::make_shared<const AudioBuffer>()) {}
    AudioClip(std::string name, AudioBuffer buffer)
        : AudioClip(std::move(name), std::make_shared<const AudioBuffer>(std::move(buffer))) {}

    // `waits`: a source that plays the clip before it is rendered starts it once it is (long music
    // rendered a little each frame), instead of rendering it at once.
    AudioClip(std::string name, std::function<AudioBuffer()> render, bool waits = false)
        : name_(std::move(name)),
          buffer_(std::make_shared<const AudioBuffer>()),
          render_(std::move(render)),
          waits_(waits) {}

    const std::string& Name() const { return name_; }
    // Never null; an empty buffer stands for silence.
    const std::shared_ptr<const AudioBuffer>& Buffer() const {
        Render();
        return buffer_;
    }
    const AudioBuffer& Samples() const { return *Buffer(); }
    double LengthSeconds() const { return Buffer()->DurationSeconds(); }

    // Renders the samples now if they are still to be rendered.
    void Render() const {
        if (!render_) return;
        buffer_ = std::make_shared<const AudioBuffer>(render_());
        render_ = nullptr;
    }
    bool rendered() const { return !render_; }
    // Played before it is rendered, the clip starts once it is.
    bool waitsToRender() const { return waits_ && !rendered(); }

  private:
    std::string name_;
    mutable std::shared_ptr<const AudioBuffer> buffer_;
    mutable std::function<AudioBuffer()> render_;
    bool waits_ = false;
};

}  // namespace engine
