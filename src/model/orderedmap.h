// A small map that keeps its entries in insertion order: the level list and "Next Level" follow
// the order the levels were written in ("Level 2" before "Level 10").
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vardello {

template <typename Value> class OrderedMap {
public:
    using Entry = std::pair<std::string, Value>;

    void insert(std::string key, Value value) {
        if (contains(key)) {
            throw std::logic_error("duplicate key: " + key);
        }
        _entries.emplace_back(std::move(key), std::move(value));
    }
    bool contains(const std::string& key) const { return find(key) != _entries.end(); }
    // Throws std::out_of_range for a missing key.
    const Value& at(const std::string& key) const {
        auto it = find(key);
        if (it == _entries.end()) {
            throw std::out_of_range("no entry: " + key);
        }
        return it->second;
    }
    // The position of a key, or -1.
    int indexOf(const std::string& key) const {
        auto it = find(key);
        return it == _entries.end() ? -1 : static_cast<int>(it - _entries.begin());
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        result.reserve(_entries.size());
        for (const auto& entry : _entries) {
            result.push_back(entry.first);
        }
        return result;
    }
    const std::vector<Entry>& entries() const { return _entries; }
    std::size_t size() const { return _entries.size(); }
    const Entry& front() const { return _entries.front(); }

private:
    typename std::vector<Entry>::const_iterator find(const std::string& key) const {
        return std::find_if(_entries.begin(), _entries.end(),
                            [&](const Entry& entry) { return entry.first == key; });
    }
    std::vector<Entry> _entries;
};

} // namespace vardello
