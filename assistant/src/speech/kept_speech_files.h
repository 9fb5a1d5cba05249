#pragma once
// Bounds the synthesised files on disk: each file goes when its last holder lets go of it, files
// left by earlier runs go when the next one is made, and no more than a set number stay even when
// their holders keep them.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>

#include "assistant/speech/text_to_speech.h"

namespace Services::TextSpeech {

class KeptSpeechFiles {
  public:
    static KeptSpeechFiles& Shared();

    void Add(const std::shared_ptr<const SynthesizedSpeech>& file, std::size_t maxKept);

  private:
    struct Entry {
        std::weak_ptr<const SynthesizedSpeech> holder;
        std::filesystem::path path;
    };
    std::deque<Entry> _entries;
};

}  // namespace Services::TextSpeech
