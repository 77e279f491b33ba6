#include "command_line.h"

#include <cstring>

#include "display/Display.h"
#include "extension/vesk_macros.h"
#include "input_readers.h"
#include "number_word.h"
#include "rtos/vesk_exit.h"

namespace {

[[noreturn]] void usage_fault()
{
    Display().executableMsg();
    vesk_error_exit();
}

[[noreturn]] void itr_usage_fault()
{
    Display().executableItrMsg();
    vesk_error_exit();
}

bool is(const char* word, const char* option)
{
    return std::strcmp(word, option) == 0;
}

// Reads the files of one list, from word i up to the option word `until`,
// handing each to its reader; the list may be empty. Leaves i on the word
// after `until`, which must exist.
template <typename Reader>
void read_list(int argc, char* argv[], int& i, const char* until, std::vector<std::string>& files,
               Reader reader)
{
    for (;; ++i) {
        if (i >= argc)
            usage_fault();
        if (is(argv[i], until))
            break;
        files.push_back(argv[i]);
        reader(argv[i]);
    }
    ++i;
    if (i >= argc)
        usage_fault();
}

} // namespace

void read_command_line(int argc, char* argv[], run_settings& s, input_readers& readers,
                       vesk_macros& macros)
{
    int i = 1;

    if (i >= argc || !is(argv[i], "-app"))
        usage_fault();
    ++i;
    if (i >= argc)
        usage_fault();

    // Each list runs up to the option word that follows it; it may be empty.
    read_list(argc, argv, i, "-rsc", s.app_files, [&](const char* f) { readers.task_graph(f); });
    read_list(argc, argv, i, "-cmm", s.rsc_files, [&](const char* f) { readers.resource(f); });
    read_list(argc, argv, i, "-prt", s.cmm_files, [&](const char* f) { readers.communication(f); });

    s.prt_file = argv[i];
    if (readers.configuration(s.prt_file))
        vesk_error_exit();
    ++i;
    if (i >= argc)
        usage_fault();

    if (is(argv[i], "-itr")) {
        ++i;
        if (i >= argc)
            itr_usage_fault();
        s.Itrcount = number_word(argv[i], "iteration count", 0);
        Display().itrWarnMsg();
        ++i;
        if (i >= argc)
            usage_fault();
    } else {
        s.Itrcount = 1;
    }

    s.ocp_file = argv[i];
    macros.read_map_from_file(s.ocp_file, s.ocpParamMap);
    ++i;

    if (i >= argc)
        usage_fault();
    s.PEcount = number_word(argv[i], "number of processing elements", 1);
    ++i;

    if (i >= argc)
        usage_fault();
    s.simTime = number_word(argv[i], "simulated time (ns)", 0);
    // Words after the simulated time are ignored.
}
