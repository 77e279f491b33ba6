// Program entry of the VESK framework.
#include <cstdlib>

#include <systemc>

#include "framework.h"
#include "out_of_memory.h"

// The kernel prints its copyright banner before sc_main is called, so it is
// switched off before the kernel starts.
int main(int argc, char* argv[])
{
    setenv("SC_COPYRIGHT_MESSAGE", "DISABLE", 1);
    install_out_of_memory_handler();
    return sc_core::sc_elab_and_sim(argc, argv);
}

int sc_main(int argc, char* argv[])
{
    return run_framework(argc, argv);
}
