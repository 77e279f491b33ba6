// The OCP parameter file reader of vesk_macros, in a file of its own so that
// it can be built without the rest of the model.
#include "extension/vesk_macros.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "ocp_tl1_clk/OCPParameters.h"
#include "rtos/vesk_exit.h"

namespace {

void warn(const std::string& filename, const std::string& text)
{
    std::cout << "\n*** Warning in OCP parameter file " << filename << ": " << text << "\n";
}

// Warns about a pair that the channels do not take as it was meant: a value
// where a name belongs (a word missing or extra before it), a known
// parameter with a value of another form, a known name in other letter case.
// value is null for a last name without a value.
void check_pair(const std::string& filename, const std::string& name, const std::string* value)
{
    uint32_t number = 0;
    if (OCPParameters::parse_value(name, number)) {
        warn(filename, "a value, \"" + name + "\", stands where a parameter name is expected (" +
                           (value ? "followed by \"" + *value + "\"" : "at the end of the file") +
                           "); a word before it is missing or extra.");
    } else if (OCPParameters::is_parameter(name)) {
        if (!value)
            warn(filename, "the parameter " + name +
                               " at the end of the file has no value and is ignored.");
        else if (!OCPParameters::parse_value(*value, number))
            warn(filename, "the value \"" + *value + "\" of " + name +
                               " is not taken; a value is written i:<decimal number from 0 to "
                               "4294967295>.");
    } else if (const char* known = OCPParameters::parameter_ignoring_case(name)) {
        warn(filename, "the name \"" + name + "\" (" +
                           (value ? "value \"" + *value + "\"" : "at the end of the file") +
                           ") differs from the parameter " + known +
                           " only in letter case and is ignored.");
    }
}

} // namespace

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
    // a UTF-8 byte-order mark before the first name is no part of it; a
    // part of one is kept, as the other readers keep it
    std::ostringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::istringstream words(text);
    std::string name;
    std::string value;
    while (words >> name) {
        const bool has_value = static_cast<bool>(words >> value);
        check_pair(filename, name, has_value ? &value : nullptr);
        if (!has_value)
            break;
        myParamMap.insert({ name, value });
    }
    in.close();
}
