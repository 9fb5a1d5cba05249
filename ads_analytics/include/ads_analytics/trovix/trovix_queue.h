#pragma once
// One queue of the event-collection client: items by a unique text key, iterated in the order
// they were added, with constant-time adding and removal at 10,000 items and more.
//
// Keys are a time in decimal; a key already taken gets "0" put in front of it as often as needed
// (the stored form's keys, which earlier queues wrote too).
#include <algorithm>
#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QuilloSdk::Trovix {

template <class T>
class TrovixQueue {
  public:
    struct Entry {
        std::string first;  // the key
        T second;           // the item
        // The item's stored text once a write made it, so that later writes reuse it.
        std::string storedText;
    };

    // Adds the item under the key made unique; returns the key used.
    std::string Push(std::string key, T item) {
        if (_index.contains(key)) {
            // Same-millisecond items start where the last taken key of that time stopped.
            std::size_t zeros = key == _lastBase ? _lastZeros + 1 : 1;
            std::string candidate;
            for (;; ++zeros) {
                candidate = std::string(zeros, '0') + key;
                if (!_index.contains(candidate)) break;
            }
            _lastBase = key;
            _lastZeros = zeros;
            key = std::move(candidate);
        }
        _entries.push_back(Entry{key, std::move(item), {}});
        _index.emplace(key, std::prev(_entries.end()));
        return key;
    }

    // Absent keys are ignored; returns whether the key was there.
    bool Remove(const std::string& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        _entries.erase(it->second);
        _index.erase(it);
        return true;
    }

    // The first `count` entries (all of them when fewer), in order.
    std::vector<std::pair<std::string, T>> Front(std::size_t count) const {
        std::vector<std::pair<std::string, T>> out;
        out.reserve(std::min(count, _entries.size()));
        for (auto it = _entries.begin(); it != _entries.end() && out.size() < count; ++it)
            out.emplace_back(it->first, it->second);
        return out;
    }

    bool Contains(const std::string& key) const { return _index.contains(key); }
    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    const std::list<Entry>& Entries() const { return _entries; }
    std::list<Entry>& MutableEntries() { return _entries; }

  private:
    std::list<Entry> _entries;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> _index;
    std::string _lastBase;
    std::size_t _lastZeros = 0;
};

}  // namespace QuilloSdk::Trovix
