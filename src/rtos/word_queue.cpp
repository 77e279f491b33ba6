/*
 * Adds and removes whole runs of words at once, so the cost follows the number of runs and not of
 * words. Every path keeps words_ equal to the sum of the counts from head_ on.
 */
#include "rtos/word_queue.h"

word_queue::word_queue(std::initializer_list<uint32_t> words)
{
    for (uint32_t w : words)
        push_back(w);
}

void word_queue::add_run(uint32_t first, uint32_t step, size_t n)
{
    // the used-up runs at the front make room before the vector grows
    if (head_ != 0 && runs_.size() == runs_.capacity()) {
        runs_.erase(runs_.begin(), runs_.begin() + head_);
        head_ = 0;
    }
    runs_.push_back(run{ first, step, n });
    words_ += n;
}

void word_queue::append(uint32_t first, uint32_t step, size_t n)
{
    if (n == 0)
        return;
    if (n == 1) {
        push_back(first);
        return;
    }
    if (!runs_.empty()) {
        run& b = runs_.back();
        // An empty last run means an empty queue, so it can be overwritten in place.
        if (b.count == 0) {
            b = run{ first, step, n };
            words_ += n;
            return;
        }
        // The run 5, 7, 9 is continued by first 11, step 2. A run of one word has no step yet: 4
        // followed by 10, step 6, becomes 4, 10, 16.
        const bool continues = b.count == 1 ? first - b.first == step
                                            : step == b.step && first == b.first + b.step * uint32_t(b.count);
        if (continues) {
            b.step = step;
            b.count += n;
            words_ += n;
            return;
        }
    }
    add_run(first, step, n);
}

void word_queue::append(const word_queue& other)
{
    for (size_t i = other.head_; i < other.runs_.size(); ++i)
        append(other.runs_[i].first, other.runs_[i].step, other.runs_[i].count);
}

void word_queue::pop_front(size_t n)
{
    while (n != 0 && words_ != 0) {
        run& r = runs_[head_];
        if (r.count > n) {
            r.first += r.step * uint32_t(n);
            r.count -= n;
            words_ -= n;
            return;
        }
        n -= r.count;
        words_ -= r.count;
        r.count = 0;
        if (head_ + 1 != runs_.size())
            ++head_;
    }
}
