/*
 * Prints the module's name and the text, flushed before the program exits.
 */
#include "base_cl/abs_error.h"

#include <iostream>

#include "rtos/vesk_exit.h"

void abs_not_defined(const sc_core::sc_object* module, const char* what)
{
    std::cout << "\n*** Error in " << module->name() << ":" << what << std::endl;
    vesk_error_exit();
}
