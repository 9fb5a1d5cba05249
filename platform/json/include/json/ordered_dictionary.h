/*
 * Entries sit contiguously in a vector, and a hash map beside it takes each key to its position
 * there. Lookups go through the map and then index the vector, while iteration walks the vector
 * alone. Every insertion, erase and clear therefore has to update both, so that each position in
 * the map names the entry holding that key. Iterators and references are those of the vector:
 * growth or an erase can invalidate them.
 */
#pragma once
// A dictionary that enumerates its entries in the order their keys were first added, with
// hashed lookup. Keys must not be changed through iterators.
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/exceptions.h"

namespace Json {

template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class OrderedDictionary {
  public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    void clear() {
        _entries.clear();
        _index.clear();
    }

    iterator find(const K& key) {
        auto it = _index.find(key);
        return it == _index.end() ? end() : begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    const_iterator find(const K& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? end() : begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    bool contains(const K& key) const { return _index.contains(key); }

    V& at(const K& key) {
        auto it = find(key);
        if (it == end())
            throw System::KeyNotFoundException("The given key was not present in the dictionary.");
        return it->second;
    }
    // Casting const away is sound here because the non-const at() only looks up and modifies
    // nothing.
    const V& at(const K& key) const { return const_cast<OrderedDictionary&>(*this).at(key); }

    V& operator[](const K& key) {
        // size() is the position a new entry will get, so it is taken before the append; for a key
        // already present it is ignored.
        auto [it, inserted] = _index.try_emplace(key, _entries.size());
        if (inserted) _entries.emplace_back(key, V{});
        return _entries[it->second].second;
    }

    // A new key goes to the end; an existing one keeps its place.
    std::pair<iterator, bool> insert_or_assign(const K& key, V value) {
        auto [it, inserted] = _index.try_emplace(key, _entries.size());
        if (inserted)
            _entries.emplace_back(key, std::move(value));
        else
            _entries[it->second].second = std::move(value);
        return {begin() + static_cast<std::ptrdiff_t>(it->second), inserted};
    }

    bool erase(const K& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        const std::size_t place = it->second;
        _index.erase(it);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(place));
        // Entries behind the gap moved down by one, so their positions are rewritten, making erase
        // linear. Erasing b from a, b, c leaves c at 1 instead of 2.
        for (std::size_t i = place; i < _entries.size(); ++i) _index[_entries[i].first] = i;
        return true;
    }

    // Order counts: the same pairs added in a different order compare unequal.
    bool operator==(const OrderedDictionary& other) const { return _entries == other._entries; }

  private:
    std::vector<value_type> _entries;
    std::unordered_map<K, std::size_t, Hash, Equal> _index;
};

}  // namespace Json
