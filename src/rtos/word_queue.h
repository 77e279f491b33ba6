// A FIFO of 32-bit words kept as runs: each run is a first word, a step and
// a count (first, first + step, first + 2 step, ..., modulo 2^32). n copies
// of an address and the package IDs 0 .. n-1 are one run each, and a word
// pushed that continues the last run extends it, so a transfer's queues take
// the same few bytes whatever its length. The words and their order are
// those of a plain queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class word_queue {
public:
    word_queue() = default;
    // n copies of value
    word_queue(size_t n, uint32_t value) { append(value, 0, n); }
    word_queue(std::initializer_list<uint32_t> words);

    bool empty() const { return words_ == 0; }
    size_t size() const { return words_; }
    uint32_t front() const { return runs_[head_].first; }

    void pop_front()
    {
        run& r = runs_[head_];
        --words_;
        if (--r.count != 0)
            r.first += r.step;
        else if (head_ + 1 != runs_.size())
            ++head_;
    }

    void push_back(uint32_t word)
    {
        if (!runs_.empty()) {
            run& b = runs_.back();
            if (b.count == 0) {
                b.first = word;
                b.count = 1;
                ++words_;
                return;
            }
            if (b.count == 1) {
                b.step = word - b.first;
                b.count = 2;
                ++words_;
                return;
            }
            if (word == b.first + b.step * uint32_t(b.count)) {
                ++b.count;
                ++words_;
                return;
            }
        }
        add_run(word, 0, 1);
    }

    // Appends the n words first, first + step, ..., first + (n - 1) step.
    void append(uint32_t first, uint32_t step, size_t n);
    // Appends every word of another queue, in order (other unchanged).
    void append(const word_queue& other);
    // Removes the first n words (at most size()).
    void pop_front(size_t n);
    void clear()
    {
        runs_.clear();
        head_ = 0;
        words_ = 0;
    }

private:
    struct run {
        uint32_t first;  // the front word of the run
        uint32_t step;   // difference of each word to the one before it
        size_t count;    // words of the run
    };

    void add_run(uint32_t first, uint32_t step, size_t n);

    // runs_[head_] is the front run; runs before it are used up and dropped
    // when the vector would grow. Only the last run may be empty (count 0):
    // a queue that runs empty keeps its last run, so that a queue words pass
    // through one at a time reuses it without touching the vector.
    std::vector<run> runs_;
    size_t head_ = 0;
    size_t words_ = 0;
};
