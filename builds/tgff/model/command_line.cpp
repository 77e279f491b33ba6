#include "command_line.h"

#include <cstring>
#include <iostream>

#include "display/Display.h"
#include "extension/vesk_macros.h"
#include "input_readers.h"
#include "number_word.h"
#include "rtos/rtos_types.h"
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

// One file list of the command line: the words after `opener` up to `until`.
struct file_list {
    const char* opener;
    const char* until;
    const char* files; // what the words are
};

// The words ran out inside a list: its closing option word is missing (or
// stands before its place, where it was taken as a file name).
[[noreturn]] void unclosed_list_fault(const file_list& l)
{
    Display().executableMsg();
    std::cout << "\n*** Error in command line: no \"" << l.until << "\" follows the " << l.files
              << " (the words after \"" << l.opener << "\" up to \"" << l.until << "\").\n";
    vesk_error_exit();
}

// Takes the words of one list, from word i up to its closing option word;
// the list may be empty. Leaves i on the word after the option word, which
// must exist.
void take_list(int argc, char* argv[], int& i, const file_list& l, std::vector<std::string>& files)
{
    for (;; ++i) {
        if (i >= argc)
            unclosed_list_fault(l);
        if (is(argv[i], l.until))
            break;
        files.push_back(argv[i]);
    }
    ++i;
    if (i >= argc)
        usage_fault();
}

// Checks every word of the command line and keeps what it names in s; no
// file is read. Every fault ends the run.
void check_command_line(int argc, char* argv[], run_settings& s)
{
    int i = 1;

    if (i >= argc || !is(argv[i], "-app"))
        usage_fault();
    ++i;
    if (i >= argc)
        usage_fault();

    take_list(argc, argv, i, { "-app", "-rsc", "task-graph files" }, s.app_files);
    if (s.app_files.size() > MAX_APPLICATIONS) {
        std::cout << "\n*** Error in command line: " << s.app_files.size()
                  << " task-graph files given; at most " << MAX_APPLICATIONS
                  << " applications are supported.\n";
        vesk_error_exit();
    }
    take_list(argc, argv, i, { "-rsc", "-cmm", "resource files" }, s.rsc_files);
    take_list(argc, argv, i, { "-cmm", "-prt", "communication files" }, s.cmm_files);

    s.prt_file = argv[i];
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

} // namespace

void read_command_line(int argc, char* argv[], run_settings& s, input_readers& readers,
                       vesk_macros& macros)
{
    check_command_line(argc, argv, s);

    for (const std::string& f : s.app_files)
        readers.task_graph(f);
    for (const std::string& f : s.rsc_files)
        readers.resource(f);
    for (const std::string& f : s.cmm_files)
        readers.communication(f);
    if (readers.configuration(s.prt_file))
        vesk_error_exit();
    macros.read_map_from_file(s.ocp_file, s.ocpParamMap);
}
