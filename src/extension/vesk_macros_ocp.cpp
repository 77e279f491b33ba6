// The OCP parameter file reader of vesk_macros, in a file of its own so that
// it can be built without the rest of the model.
#include "extension/vesk_macros.h"

#include <fstream>
#include <iostream>

#include "rtos/vesk_exit.h"

void vesk_macros::read_map_from_file(const std::string& filename,
                                     std::map<std::string, std::string>& myParamMap)
{
    std::ifstream in(filename);
    // A path that opens but cannot be read (a directory) is no file either.
    if (in.is_open()) {
        in.peek();
        if (in.bad())
            in.close();
        else
            in.clear();
    }
    if (!in.is_open()) {
        std::cout << "\n*** Error in vesk_macros::read_map_from_file():"
                  << " Cannot open " << filename << "\n";
        vesk_error_exit();
    }
    // a UTF-8 byte-order mark before the first name is no part of it
    static const char bom[] = "\xEF\xBB\xBF";
    for (int i = 0; i < 3 && in.peek() == static_cast<unsigned char>(bom[i]); ++i)
        in.get();
    std::string name;
    std::string value;
    while (in >> name >> value)
        myParamMap.insert({ name, value });
    in.close();
}
