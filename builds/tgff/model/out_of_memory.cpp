#include "out_of_memory.h"

#include <cstdlib>
#include <new>

#include <unistd.h>

#include "rtos/vesk_exit.h"

void vesk_out_of_memory()
{
    static const char text[] =
        "\n*** Error: out of memory: the simulator could not allocate the memory it needs. The run ends.\n";
    vesk_flush_outputs();
    size_t done = 0;
    while (done < sizeof text - 1) {
        const ssize_t n = write(STDOUT_FILENO, text + done, sizeof text - 1 - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    std::_Exit(1);
}

void install_out_of_memory_handler()
{
    std::set_new_handler(vesk_out_of_memory);
}
