#include "extension/time_text.h"

#include <cmath>
#include <cstdint>

std::string time_ns_text(const sc_core::sc_time& time, bool keep_fraction)
{
    static const uint64_t per_ns = sc_core::sc_time(1, sc_core::SC_NS).value();
    if (per_ns == 0)   // resolution coarser than 1 ns: every time is whole
        return std::to_string(static_cast<unsigned long long>(std::llround(time.to_seconds() * 1e9)));
    const uint64_t ticks = time.value();
    std::string s = std::to_string(static_cast<unsigned long long>(ticks / per_ns));
    uint64_t rest = ticks % per_ns;
    if (keep_fraction && rest != 0) {
        s += '.';
        // per_ns is a power of ten: one digit per step, trailing zeros dropped
        for (uint64_t d = per_ns / 10; d != 0 && rest != 0; d /= 10) {
            s += static_cast<char>('0' + rest / d);
            rest %= d;
        }
    }
    return s;
}
