// Configuration file reader: read, then ask every query the set-up asks.
#include "fuzz_support.h"

#include "parsers/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz_input_file(data, size);
    fuzz_quiet_cout quiet;
    try {
        parser p(2, 1);
        // A rejected file ends the input here, so the queries below run only on a parser that
        // reported no error.
        if (p.scan_file(path.c_str(), true))
            return 0;
        const_type c{};
        for (const char* name : { "pe_logfile", "result_file", "pe_screen_dump", "memory_file" })
            p.get_constant(name, c);
        // Elements 0 to 3 are asked for whether or not the file declares them, so lookups of
        // absent ones run too.
        for (uint32_t pe = 0; pe < 4; ++pe) {
            p.module_search("peID", pe);
            uint32_t lo = 0, hi = 0;
            p.get_address(pe, lo, hi);
        }
        p.module_search("soc_comm_topology", 0);
        for (uint32_t i = 0; i < p.get_app_DB_size(); ++i)
            p.get_app_DB(i);
    } catch (const fuzz_error_exit&) {
    }
    return 0;
}
