/*
 * Orders items by their Before and writes an item's slot into heapIndex whenever it moves, so
 * Remove can start from the item instead of searching. The pointers are not owned, and an item can
 * sit in one heap at a time because it has a single heapIndex. Top, Pop and Remove check nothing:
 * the heap must not be empty, and the item must be in it.
 */
#pragma once
// A binary min-heap of pointers whose elements know their position, so that any element can be
// removed in logarithmic time. T has `std::size_t heapIndex` and `bool Before(const T&) const`.
#include <cstddef>
#include <utility>
#include <vector>

namespace Async::Detail {

template <class T>
class IndexedHeap {
  public:
    bool Empty() const noexcept { return _items.empty(); }
    std::size_t Size() const noexcept { return _items.size(); }
    T* Top() const noexcept { return _items.front(); }

    void Push(T* item) {
        _items.push_back(item);
        item->heapIndex = _items.size() - 1;
        SiftUp(item->heapIndex);
    }

    T* Pop() noexcept {
        T* top = _items.front();
        Remove(top);
        return top;
    }

    void Remove(T* item) noexcept {
        std::size_t index = item->heapIndex;
        std::size_t last = _items.size() - 1;
        if (index != last) {
            Place(index, _items[last]);
            _items.pop_back();
            // The item moved in from the end may come from another branch, so it can belong lower
            // or higher. In 1, 10, 2, 11, 12, 3, removing 11 puts 3 under 10, and SiftUp restores
            // the order.
            SiftDown(index);
            SiftUp(index);
        } else {
            _items.pop_back();
        }
    }

  private:
    void Place(std::size_t index, T* item) noexcept {
        _items[index] = item;
        item->heapIndex = index;
    }
    void SiftUp(std::size_t index) noexcept {
        T* item = _items[index];
        while (index > 0) {
            std::size_t parent = (index - 1) / 2;
            if (!item->Before(*_items[parent])) break;
            Place(index, _items[parent]);
            index = parent;
        }
        Place(index, item);
    }
    void SiftDown(std::size_t index) noexcept {
        T* item = _items[index];
        const std::size_t size = _items.size();
        for (;;) {
            std::size_t child = 2 * index + 1;
            if (child >= size) break;
            if (child + 1 < size && _items[child + 1]->Before(*_items[child])) ++child;
            if (!_items[child]->Before(*item)) break;
            Place(index, _items[child]);
            index = child;
        }
        Place(index, item);
    }

    std::vector<T*> _items;
};

}  // namespace Async::Detail
