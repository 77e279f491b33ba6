// Model-building operations of the program entry.
#pragma once

#include <map>
#include <string>

class vesk_macros {
public:
    vesk_macros() = default;
    ~vesk_macros() = default;
    vesk_macros(const vesk_macros&) = delete;
    vesk_macros& operator=(const vesk_macros&) = delete;

    // Reads an OCP parameter file: whitespace-separated name/value tokens
    // in pairs. A name given twice keeps its first value; a last name
    // without a value is ignored. A file that cannot be opened ends the run.
    void read_map_from_file(const std::string& filename,
                            std::map<std::string, std::string>& myParamMap);
};
