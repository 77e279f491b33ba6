// OCP parameter file reader, and the channel's reading of the values.
#include "fuzz_support.h"

#include <map>
#include <string>

#include "extension/vesk_macros.h"
#include "ocp_tl1_clk/OCPParameters.h"

// The SystemC library's own main is not used here, but it needs the symbol.
extern "C" int sc_main(int, char**) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz_input_file(data, size);
    fuzz_quiet_cout quiet;
    try {
        std::map<std::string, std::string> params;
        vesk_macros::read_map_from_file(path, params);
        OCPParameters p;
        p.setOCPParams(params);
    } catch (const fuzz_error_exit&) {
    }
    return 0;
}
