#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Values worked out once per key. A search asks about few keys, each many times, so they sit in
// one table of open addressing: a power of two of slots, at most half used. `Hash` mixes a key's
// bits; its low bits choose the slot.
template <typename Key, typename Value, typename Hash>
class KnownValues {
  public:
    KnownValues() : slots_(64) {}

    // The value of `key`, from `make(key)` the first time.
    template <typename Make>
    Value of(const Key& key, const Make& make) {
        const std::size_t hash = Hash{}(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.used) {
                Value value = make(key);
                s = {key, value, hash, true};
                if (2 * ++used_ > slots_.size())
                    grow();
                return value;
            }
            if (s.hash == hash && s.key == key)
                return s.value;
        }
    }

  private:
    struct Slot {
        Key key{};
        Value value{};
        std::size_t hash = 0;
        bool used = false;
    };

    void grow() {
        std::vector<Slot> old(2 * slots_.size());
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (Slot& s : old) {
            if (!s.used)
                continue;
            std::size_t i = s.hash & mask;
            while (slots_[i].used)
                i = (i + 1) & mask;
            slots_[i] = std::move(s);
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};
