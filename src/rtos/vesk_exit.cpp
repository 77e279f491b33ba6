/*
 * Keeps a list of output streams and one note line. An error prints the note and flushes
 * everything before std::_Exit ends the program, because _Exit runs no destructors and would lose
 * whatever is still buffered.
 */
#include "rtos/vesk_exit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {
std::vector<std::ostream*>& streams()
{
    // Built on first use, so registering works even during static initialisation.
    static std::vector<std::ostream*> list;
    return list;
}

std::string& error_note()
{
    static std::string note;
    return note;
}
} // namespace

void vesk_register_stream(std::ostream* s)
{
    if (s && std::find(streams().begin(), streams().end(), s) == streams().end())
        streams().push_back(s);
}

void vesk_unregister_stream(std::ostream* s)
{
    auto& list = streams();
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
}

void vesk_flush_outputs()
{
    for (std::ostream* s : streams())
        s->flush();
    std::cout.flush();
    std::fflush(nullptr);
}

void vesk_set_error_note(const std::string& note)
{
    error_note() = note;
}

void vesk_error_exit()
{
    if (!error_note().empty())
        std::cout << error_note() << "\n";
    vesk_flush_outputs();
    std::_Exit(1);
}
