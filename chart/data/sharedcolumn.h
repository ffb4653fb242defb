#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "chart/data/valuesummary.h"

// X values that the point stores of several series read at once, each store the first so many of
// them (a series may lack the last line's point). The column is only ever appended to, so what a
// store has taken from it never changes; a store that is changed on its own copies its part first.
// Counted references keep it. It is appended to from one thread (the values of the runs take()
// placed may be filled in from several), while no store reads it; stores on other threads may take
// their references and read it in between.
class SharedColumn {
  public:
    class Ref {
      public:
        Ref() = default;
        Ref(const Ref& other) : column_(other.column_) { retain(); }
        Ref& operator=(Ref other) noexcept {
            std::swap(column_, other.column_);
            return *this;
        }
        ~Ref() { reset(); }
        void reset() noexcept;
        SharedColumn* get() const { return column_; }
        SharedColumn& operator*() const { return *column_; }
        SharedColumn* operator->() const { return column_; }
        explicit operator bool() const { return column_ != nullptr; }

      private:
        friend class SharedColumn;
        explicit Ref(SharedColumn* column) : column_(column) { retain(); }
        void retain() {
            if (column_)
                column_->refs_.fetch_add(1, std::memory_order_relaxed);
        }
        SharedColumn* column_ = nullptr;
    };

    // The lines one append added, as each store that takes them needs to know: where they start,
    // how many, whether each X goes after the one before it (none below it, the first not below
    // the column's last before them) and what X's values are.
    struct Appended {
        std::size_t from = 0, count = 0;
        bool ascending = true;
        ValueSummary summary;
    };

    static Ref make();
    SharedColumn(const SharedColumn&) = delete;
    SharedColumn& operator=(const SharedColumn&) = delete;
    ~SharedColumn();

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    // Where the values and the room behind them start, for a thread that makes pages of it resident
    // later through populateValues: given the address only, that stays harmless once the column
    // has grown or gone.
    double* room() const { return values_; }
    std::span<const double> values() const { return {values_, size_}; }
    // Runs work(0) ... work(count - 1), side by side where the caller has the threads, and returns
    // when all are done.
    using SideBySide =
        std::function<void(std::size_t count, const std::function<void(std::size_t)>& work)>;
    Appended append(std::span<const double> xs);
    // Appends each of `runs` in turn, with the results appending them one by one would give, in
    // two steps, so that the copies can go side by side with other work: take() gives the runs
    // their places at the column's end, summarized side by side through `run`; then fill() copies
    // each run into its place, from any thread, before anything reads it.
    std::vector<Appended> take(std::span<const std::span<const double>> runs,
                               const SideBySide& run);
    void fill(std::span<const double> xs, const Appended& lines) noexcept;
    // Room for `n` values in all.
    void reserve(std::size_t n);
    // Makes the pages for values [from, to) of the room reserved resident beforehand (see
    // populateValues), as a hint, while the column is not appended to.
    void populate(std::size_t from, std::size_t to) const noexcept;

  private:
    SharedColumn() = default;
    double* values_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
    // Apart from the values' place, which every store reads while many take their references
    // side by side.
    alignas(128) std::atomic<std::size_t> refs_ = 0;
};
