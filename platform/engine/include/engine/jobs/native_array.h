#pragma once
// Fixed-length buffers of plain values shared between the main thread and jobs.
//
// A NativeArray is a handle: copies alias the same memory (a job takes its buffers by copy).
// Dispose frees the memory for every alias at once; after that each access throws
// System::ObjectDisposedException, so a use after release is a clear error instead of a stray
// write. Memory nobody disposed goes with the last alias. Dispose only once the jobs that use the
// buffer have completed. Swapping two arrays exchanges their identities, not their contents.
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/exceptions.h"

namespace Engine::Jobs {

// Buffers live until disposed, across frames.
enum class Allocator { Persistent };
enum class NativeArrayOptions { ClearMemory, UninitializedMemory };

template <class T>
class NativeArray {
    static_assert(std::is_trivially_copyable_v<T>, "NativeArray holds plain values");

  public:
    // Not created: every access throws.
    NativeArray() = default;
    NativeArray(int length, Allocator, NativeArrayOptions options = NativeArrayOptions::ClearMemory)
        : _storage(Make(length)) {
        if (options == NativeArrayOptions::ClearMemory && length > 0)
            std::memset(static_cast<void*>(_storage->data.get()), 0, sizeof(T) * Size());
    }
    NativeArray(std::span<const T> array, Allocator) : _storage(Make(static_cast<int>(array.size()))) {
        std::copy(array.begin(), array.end(), _storage->data.get());
    }
    NativeArray(const std::vector<T>& array, Allocator allocator)
        : NativeArray(std::span<const T>(array), allocator) {}

    bool IsCreated() const noexcept { return _storage && _storage->data; }
    int Length() const {
        Check();
        return _storage->length;
    }

    T& operator[](int index) const {
        Check();
        if (index < 0 || index >= _storage->length) throw System::IndexOutOfRangeException();
        return _storage->data[static_cast<std::size_t>(index)];
    }
    // The whole buffer, checked once: for loops that touch every element.
    std::span<T> AsSpan() const {
        Check();
        return {_storage->data.get(), Size()};
    }

    void CopyFrom(std::span<const T> source) const {
        Check();
        if (source.size() != Size())
            throw System::ArgumentException("NativeArray.CopyFrom: the source has " +
                                            std::to_string(source.size()) + " elements, the array " +
                                            std::to_string(Size()));
        std::copy(source.begin(), source.end(), _storage->data.get());
    }
    void CopyFrom(const NativeArray& source) const { CopyFrom(std::span<const T>(source.AsSpan())); }
    std::vector<T> ToArray() const {
        auto all = AsSpan();
        return {all.begin(), all.end()};
    }

    // Frees the memory of this array and every alias; throws when already disposed.
    void Dispose() {
        Check();
        _storage->data.reset();
    }

    friend void swap(NativeArray& a, NativeArray& b) noexcept { std::swap(a._storage, b._storage); }

  private:
    struct Storage {
        std::unique_ptr<T[]> data;
        int length = 0;
    };

    static std::shared_ptr<Storage> Make(int length) {
        if (length < 0)
            throw System::ArgumentOutOfRangeException("NativeArray: a negative length (" +
                                                      std::to_string(length) + ")");
        auto storage = std::make_shared<Storage>();
        // One element at least, so that an empty array still reads as created.
        storage->data.reset(new T[static_cast<std::size_t>(std::max(length, 1))]);
        storage->length = length;
        return storage;
    }
    std::size_t Size() const { return static_cast<std::size_t>(_storage->length); }
    void Check() const {
        if (!_storage) throw System::ObjectDisposedException("The NativeArray has not been created.");
        if (!_storage->data) throw System::ObjectDisposedException("The NativeArray has been disposed.");
    }

    std::shared_ptr<Storage> _storage;
};

}  // namespace Engine::Jobs
