// A hash table from packed positions to a 32-bit value, open addressing with linear probing.
// The searches store millions of positions: std::unordered_map would spend a heap node of
// about 48 bytes on each, this table 24 bytes in one array that is freed as a whole.
#pragma once

#include "board.h"
#include "pagevector.h"

#include <cstdint>
#include <vector>

namespace vardello {

class PositionTable {
public:
    explicit PositionTable(std::size_t expected = 1024) { rehash(capacityFor(expected)); }

    // The value stored for a position, or nullptr.
    const std::uint32_t* find(PackedCells key) const {
        std::size_t i = slotOf(key);
        for (;;) {
            const Slot& slot = _slots[i];
            if (isEmpty(slot)) {
                return nullptr;
            }
            if (slot.key == key) {
                return &slot.value;
            }
            i = (i + 1) & _mask;
        }
    }
    // Stores a value unless the position is there already; returns the stored value's slot
    // and whether it was inserted.
    std::pair<std::uint32_t*, bool> insert(PackedCells key, std::uint32_t value) {
        if ((_size + 1) * 4 > _slots.size() * 3) {
            rehash(_slots.size() * 2);
        }
        std::size_t i = slotOf(key);
        for (;;) {
            Slot& slot = _slots[i];
            if (isEmpty(slot)) {
                slot.key = key;
                slot.value = value;
                ++_size;
                return {&slot.value, true};
            }
            if (slot.key == key) {
                return {&slot.value, false};
            }
            i = (i + 1) & _mask;
        }
    }
    std::size_t size() const { return _size; }

private:
    struct Slot {
        PackedCells key{~std::uint64_t{0}, ~std::uint64_t{0}};
        std::uint32_t value = 0;
    };
    // No position packs to all ones: it would have no blank (token 0).
    static bool isEmpty(const Slot& slot) {
        return slot.key.lo == ~std::uint64_t{0} && slot.key.hi == ~std::uint64_t{0};
    }
    static std::size_t capacityFor(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity * 3 < expected * 4) {
            capacity *= 2;
        }
        return capacity;
    }
    std::size_t slotOf(PackedCells key) const {
        std::uint64_t h = key.lo * 0x9E3779B97F4A7C15ULL ^
                          (key.hi + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 29;
        return static_cast<std::size_t>(h) & _mask;
    }
    void rehash(std::size_t capacity) {
        PageVector<Slot> old = std::move(_slots);
        _slots.assign(capacity, Slot{});
        _mask = capacity - 1;
        _size = 0;
        for (const Slot& slot : old) {
            if (!isEmpty(slot)) {
                insert(slot.key, slot.value);
            }
        }
    }

    PageVector<Slot> _slots;
    std::size_t _mask = 0;
    std::size_t _size = 0;
};

} // namespace vardello
