// Task-graph file reader: read the input twice, as two task-graph files.
#include "fuzz_support.h"

#include "parsers/scanAPP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = fuzz_input_file(data, size);
    fuzz_quiet_cout quiet;
    try {
        scanAPP reader;
        reader.scan(path.c_str());
        reader.scan(path.c_str());
        reader.get_DB(1);
    } catch (const fuzz_error_exit&) {
    }
    return 0;
}
