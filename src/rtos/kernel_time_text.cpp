/*
 * Keeps one time and its text in function statics, rebuilding them when the time changes.
 */
#include "rtos/kernel_time_text.h"

const std::string& kernel_time_text(const sc_core::sc_time& t)
{
    // A default sc_time equals 0 s, so a first call at zero needs this flag.
    static bool known = false;
    static sc_core::sc_time last;
    static std::string text;
    if (!known || t != last) {
        text = t.to_string();
        last = t;
        known = true;
    }
    return text;
}
