#pragma once
// A named, immutable sound. The samples are shared so that any number of audio
// sources can hold the same clip without copying it.

#include <memory>
#include <string>
#include <utility>

#include "platform/AudioBuffer.h"

namespace engine {

class AudioClip final {
  public:
    AudioClip(std::string name, std::shared_ptr<const AudioBuffer> buffer)
        : name_(std::move(name)),
          buffer_(buffer ? std::move(buffer) : std::make_shared<const AudioBuffer>()) {}
    AudioClip(std::string name, AudioBuffer buffer)
        : AudioClip(std::move(name), std::make_shared<const AudioBuffer>(std::move(buffer))) {}

    const std::string& Name() const { return name_; }
    // Never null; an empty buffer stands for silence.
    const std::shared_ptr<const AudioBuffer>& Buffer() const { return buffer_; }
    const AudioBuffer& Samples() const { return *buffer_; }
    double LengthSeconds() const { return buffer_->DurationSeconds(); }

  private:
    std::string name_;
    std::shared_ptr<const AudioBuffer> buffer_;
};

}  // namespace engine
