#pragma once
// A pool of reusable instances: it keeps every instance it ever made and hands free ones out again
// instead of making new ones. The strategies decide how instances are made, prepared and put away;
// the pool only books which are in use.
//
// - Instances are held by std::shared_ptr and keyed by identity, in the order they joined; "the
//   first free one" means the first in that order. The pool never forgets or destroys an
//   instance: that is its owner's business.
// - Spawn without a selector hands out the first free instance; with one, the selector chooses
//   among the free instances (copied into a scratch buffer that is reused and only grows); with
//   none to hand out, the creator makes one (with `objectParams`).
// - Despawn asks the despawner to put the instance away; it is free once the despawner says so,
//   which may be later. The pool does not check that it was in use.
// - Adding a null instance or one already in the pool throws System::ArgumentNullException or
//   System::ArgumentException.
// Main thread only.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/exceptions.h"
#include "foundation/utils/pools/pool_interfaces.h"
#include "foundation/utils/pools/pool_strategies.h"

namespace Utils::ObjectsPools::Base {

template <class TInstance, class TObjectParams, class TSpawnParams, class TDespawnParams>
class ObjectsPool {
  public:
    using Instance = std::shared_ptr<TInstance>;
    using Creator = PoolObjectCreator<TInstance, TObjectParams>;
    using Spawner = PoolObjectSpawner<TInstance, TSpawnParams>;
    using Despawner = PoolObjectDespawner<TInstance, TDespawnParams>;
    using Selector = Interfaces::IPoolObjectSelector<TInstance>;

    // Each step of an enumeration makes one instance and yields its index; every enumeration
    // starts over and makes `count` more. The pool must outlive its sequences.
    class PopulateSequence {
      public:
        class Enumerator {
          public:
            bool MoveNext() {
                if (_next >= _sequence->_count) return false;
                const std::size_t i = static_cast<std::size_t>(_next);
                ObjectsPool& pool = *_sequence->_pool;
                pool.AddInstanceToPool(pool.creator->Create(
                    i < _sequence->_params.size() ? _sequence->_params[i] : TObjectParams{}));
                _current = _next++;
                return true;
            }
            int Current() const { return _current; }
            [[noreturn]] void Reset() {
                throw System::NotSupportedException("Resetting a populating enumerator is not supported.");
            }

          private:
            friend class PopulateSequence;
            explicit Enumerator(const PopulateSequence& sequence) : _sequence(&sequence) {}
            const PopulateSequence* _sequence;
            int _next = 0;
            int _current = -1;
        };

        class Iterator {
          public:
            int operator*() const { return _enumerator.Current(); }
            Iterator& operator++() {
                _done = !_enumerator.MoveNext();
                return *this;
            }
            bool operator==(std::nullptr_t) const { return _done; }

          private:
            friend class PopulateSequence;
            explicit Iterator(Enumerator enumerator) : _enumerator(enumerator) { ++*this; }
            Enumerator _enumerator;
            bool _done = false;
        };

        Enumerator GetEnumerator() const { return Enumerator(*this); }
        Iterator begin() const { return Iterator(GetEnumerator()); }
        std::nullptr_t end() const { return nullptr; }

      private:
        friend class ObjectsPool;
        PopulateSequence(ObjectsPool& pool, int count, std::vector<TObjectParams> params)
            : _pool(&pool), _count(count), _params(std::move(params)) {}
        ObjectsPool* _pool;
        int _count;
        std::vector<TObjectParams> _params;
    };

    ObjectsPool(std::shared_ptr<Creator> creator, std::shared_ptr<Spawner> spawner,
                std::shared_ptr<Despawner> despawner, std::vector<Instance> preInstantiatedItems = {},
                int initialSize = 0, std::vector<TObjectParams> initialParams = {})
        : creator(std::move(creator)), spawner(std::move(spawner)), despawner(std::move(despawner)) {
        InitializePool(std::move(preInstantiatedItems), initialSize, std::move(initialParams));
    }
    ObjectsPool(const ObjectsPool&) = delete;
    ObjectsPool& operator=(const ObjectsPool&) = delete;

    Instance Spawn(TSpawnParams spawnParams = {}, TObjectParams objectParams = {},
                   Selector* selector = nullptr) {
        Instance instance;
        if (selector) {
            int count = 0;
            for (const auto& entry : itemsPool.Entries())
                if (!entry.inUse) inactiveItemsBuffer[static_cast<std::size_t>(count++)] = entry.instance;
            instance = selector->Select(inactiveItemsBuffer, count);
        } else {
            for (const auto& entry : itemsPool.Entries())
                if (!entry.inUse) {
                    instance = entry.instance;
                    break;
                }
        }
        if (!instance) {
            instance = creator->Create(objectParams);
            AddInstanceToPool(instance);
        }
        Mark(instance, true);
        return spawner->Spawn(instance, spawnParams);
    }

    void Despawn(Instance instance, TDespawnParams despawnParams = {}) {
        std::weak_ptr<int> alive = _alive;
        despawner->Despawn(instance, despawnParams, [this, alive, instance] {
            if (!alive.expired()) Mark(instance, false);
        });
    }

    void Populate(int count, std::vector<TObjectParams> withParams = {}) {
        for ([[maybe_unused]] int step : PopulateIteratively(count, std::move(withParams))) {
        }
    }

    PopulateSequence PopulateIteratively(int count, std::vector<TObjectParams> withParams = {}) {
        return PopulateSequence(*this, count, std::move(withParams));
    }

  protected:
    // Every instance the pool holds, in the order they joined, with whether it is in use.
    class ItemsMap {
      public:
        struct Entry {
            Instance instance;
            bool inUse;
        };
        void Reserve(std::size_t count) {
            _entries.reserve(count);
            _index.reserve(count);
        }
        void Add(Instance instance) {
            if (!instance) throw System::ArgumentNullException("The pool cannot hold a null instance.");
            if (_index.contains(instance.get()))
                throw System::ArgumentException("An item with the same key has already been added.");
            _index.emplace(instance.get(), _entries.size());
            _entries.push_back({std::move(instance), false});
        }
        // Adds the instance when it is not held yet.
        void Set(const Instance& instance, bool inUse) {
            if (!instance) throw System::ArgumentNullException("The pool cannot hold a null instance.");
            auto it = _index.find(instance.get());
            if (it == _index.end()) {
                Add(instance);
                it = _index.find(instance.get());
            }
            _entries[it->second].inUse = inUse;
        }
        // Null when the instance is not held.
        const bool* Find(const Instance& instance) const {
            auto it = _index.find(instance.get());
            return it == _index.end() ? nullptr : &_entries[it->second].inUse;
        }
        const std::vector<Entry>& Entries() const { return _entries; }
        std::size_t Count() const { return _entries.size(); }

      private:
        std::vector<Entry> _entries;
        std::unordered_map<const TInstance*, std::size_t> _index;
    };

    void InitializePool(std::vector<Instance> instantiatedItems, int size,
                        std::vector<TObjectParams> objectsParams) {
        const std::size_t n = static_cast<std::size_t>(std::max(size, 0)) + instantiatedItems.size();
        itemsPool.Reserve(n);
        inactiveItemsBuffer = std::vector<Instance>(2 * n);
        for (auto& instance : instantiatedItems) AddInstanceToPool(std::move(instance));
        Populate(size, std::move(objectsParams));
    }

    void AddInstanceToPool(Instance instance) {
        itemsPool.Add(instance);
        if (auto* handler = Detail::HandlerOf<Interfaces::IPoolObjectSetupHandler>(instance))
            handler->OnSetup();
        TryUpdateSelectorBufferSize();
    }

    void TryUpdateSelectorBufferSize() {
        if (inactiveItemsBuffer.size() < itemsPool.Count())
            inactiveItemsBuffer = std::vector<Instance>(2 * itemsPool.Count());
    }

    std::shared_ptr<Creator> creator;
    std::shared_ptr<Spawner> spawner;
    std::shared_ptr<Despawner> despawner;
    ItemsMap itemsPool;
    std::vector<Instance> inactiveItemsBuffer;

  private:
    // An instance the pool does not hold yet (one a selector found elsewhere, or a foreign one
    // returned) joins it here, without its setup handler.
    void Mark(const Instance& instance, bool inUse) {
        itemsPool.Set(instance, inUse);
        TryUpdateSelectorBufferSize();
    }

    // Lets a deactivation that ends after the pool is gone do nothing.
    std::shared_ptr<int> _alive = std::make_shared<int>();
};

}  // namespace Utils::ObjectsPools::Base
