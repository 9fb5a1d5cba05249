#pragma once
// Long-lived buffers that may be made again: each create releases what the buffer held first.
#include <span>

#include "engine/jobs/native_array.h"

namespace Game::Squishing::NativeArrayUtils {

template <class T>
void Release(Engine::Jobs::NativeArray<T>& buffer) {
    if (buffer.IsCreated()) buffer.Dispose();
}

template <class T>
void CreateFromData(Engine::Jobs::NativeArray<T>& buffer, std::span<const T> source) {
    Release(buffer);
    buffer = Engine::Jobs::NativeArray<T>(source, Engine::Jobs::Allocator::Persistent);
}

template <class T>
void CreateOfSize(Engine::Jobs::NativeArray<T>& buffer, int count) {
    Release(buffer);
    buffer = Engine::Jobs::NativeArray<T>(count, Engine::Jobs::Allocator::Persistent);
}

}  // namespace Game::Squishing::NativeArrayUtils
