/*
 * A wrapper around a memory store. Each setter first records a line of text, then throws if
 * failing is switched on, and only then changes the store. Reads are passed through unrecorded,
 * and deletions are recorded but do not fail. A test switches failures with FailWrites and
 * collects the lines with TakeWrites, which also empties the list.
 */
#pragma once
// In-memory preferences that also record every write, so tests can see what reached the store.
#include <string>
#include <vector>

#include "engine/storage/memory_preferences.h"
#include "engine/storage/storage_exception.h"

namespace FoundationTesting {

class RecordingPreferences final : public Engine::IPreferences {
  public:
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return _store.GetString(key, defaultValue);
    }
    int GetInt(std::string_view key, int defaultValue = 0) const override {
        return _store.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0) const override {
        return _store.GetFloat(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        // Recorded before the failure check, so a test also sees the attempt that failed, while
        // the store keeps its old value. The line reads like "SetString name=x".
        Record("SetString " + std::string(key) + "=" + std::string(value));
        ThrowIfFailing();
        _store.SetString(key, value);
    }
    void SetInt(std::string_view key, int value) override {
        Record("SetInt " + std::string(key) + "=" + std::to_string(value));
        ThrowIfFailing();
        _store.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        // to_string writes six decimals, so 0.5 is recorded as "0.500000", which expected lines
        // must match.
        Record("SetFloat " + std::string(key) + "=" + std::to_string(value));
        ThrowIfFailing();
        _store.SetFloat(key, value);
    }
    bool HasKey(std::string_view key) const override { return _store.HasKey(key); }
    void DeleteKey(std::string_view key) override {
        // Goes through even while FailWrites is on.
        Record("DeleteKey " + std::string(key));
        _store.DeleteKey(key);
    }
    void DeleteAll() override {
        Record("DeleteAll");
        _store.DeleteAll();
    }
    // Does nothing and is not recorded, so tests cannot tell from the list whether Save was
    // called.
    void Save() override {}

    // From now on every write is recorded and then fails as on a full disk.
    void FailWrites(bool fail) { _failWrites = fail; }

    // Writes since the last call.
    std::vector<std::string> TakeWrites() { return std::exchange(_writes, {}); }
    std::size_t Count() const { return _store.Count(); }

  private:
    void Record(std::string write) { _writes.push_back(std::move(write)); }
    void ThrowIfFailing() const {
        if (_failWrites)
            throw Engine::StorageException("storage file preferences.db: database or disk is full");
    }

    Engine::MemoryPreferences _store;
    // In call order, failed attempts included.
    std::vector<std::string> _writes;
    bool _failWrites = false;
};

}  // namespace FoundationTesting
