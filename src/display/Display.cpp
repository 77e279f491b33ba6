/*
 * Prints fixed command-line texts to standard output; the methods keep no state, so they can be
 * called in any order.
 */
#include "display/Display.h"

#include <iostream>

// Every line ends with a newline and a flush; the result is always 1.

int Display::executableMsg()
{
    std::cout << "Please check the arguments to the executable: " << std::endl;
    std::cout << "\t <executable> -app <path>/mp3.tg <path>/gsm.tg " << std::endl;
    std::cout << "\t -rsc <path>/GPP0.rsc <path>/ASIC0.rsc " << std::endl;
    std::cout << "\t -cmm <path>/COMM.rsc " << std::endl;
    std::cout << "\t -prt <path>/arch.prt " << std::endl;
    std::cout << "\t <path>/ocp " << std::endl;
    std::cout << "\t <num of PE> " << std::endl;
    std::cout << "\t execttime" << std::endl;
    return 1;
}

// Repeats the text of executableMsg() with the -itr line added between -prt and the ocp path. The
// shared lines are separate copies, so a changed option must be edited in all three usage methods.
int Display::executableItrMsg()
{
    std::cout << "Please check the arguments to the executable: " << std::endl;
    std::cout << "\t <executable> -app <path>/mp3.tg <path>/gsm.tg " << std::endl;
    std::cout << "\t -rsc <path>/GPP0.rsc <path>/ASIC0.rsc " << std::endl;
    std::cout << "\t -cmm <path>/COMM.rsc " << std::endl;
    std::cout << "\t -prt <path>/arch.prt " << std::endl;
    std::cout << "\t -itr <count> " << std::endl;
    std::cout << "\t <path>/ocp " << std::endl;
    std::cout << "\t <num of PE> " << std::endl;
    std::cout << "\t execttime" << std::endl;
    return 1;
}

// Differs from executableItrMsg() in two lines: the first usage line has no leading tab, and -itr
// is marked as optional.
int Display::helpMsg()
{
    std::cout << "Please check the arguments to the executable: " << std::endl;
    std::cout << "<executable> -app <path>/mp3.tg <path>/gsm.tg " << std::endl;
    std::cout << "\t -rsc <path>/GPP0.rsc <path>/ASIC0.rsc " << std::endl;
    std::cout << "\t -cmm <path>/COMM.rsc " << std::endl;
    std::cout << "\t -prt <path>/arch.prt " << std::endl;
    std::cout << "\t -itr <count> (optional) " << std::endl;
    std::cout << "\t <path>/ocp " << std::endl;
    std::cout << "\t <num of PE> " << std::endl;
    std::cout << "\t execttime" << std::endl;
    return 1;
}

// Only prints the notice; it takes no count and sets nothing up.
int Display::itrWarnMsg()
{
    std::cout << "Setting the framework for multiple runs!" << std::endl;
    return 1;
}
