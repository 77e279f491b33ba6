// Preloaded into a simulator run (LD_PRELOAD) to make it repeatable: time()
// returns BENCH_TIME (default 1000) seconds, so the execution-time draws,
// seeded from the wall clock, and the waveform file's date are the same in
// every run. Used for the instruction counts and for comparing outputs.
//
// Build (bench/run does it):
//   g++ -O2 -shared -fPIC fixed_time.cpp -o fixed_time.so

#include <cstdlib>
#include <ctime>

extern "C" time_t time(time_t* t)
{
    const char* s = std::getenv("BENCH_TIME");
    const time_t v = s ? static_cast<time_t>(std::atol(s)) : 1000;
    if (t)
        *t = v;
    return v;
}
