// Usage texts of the command line.
#pragma once

class Display {
public:
    // Usage without the "-itr" option.
    int executableMsg();
    // Usage with the "-itr" option.
    int executableItrMsg();
    // Usage shown when the program is started without arguments.
    int helpMsg();
    // Notice that an iteration count was given.
    int itrWarnMsg();
};
