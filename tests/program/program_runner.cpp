/*
 * Prepares and starts runs of the vesk binary for the tests and supplies helpers for checking
 * their output. A test copies a platform into a directory before calling run_vesk on it, as the
 * arguments name files there. The copy functions differ only in source folder and file list.
 */
#include "program/program_runner.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

ChildResult run_vesk(const std::string& dir, const std::vector<std::string>& args)
{
    // The program switches the kernel's banner off itself.
    return run_program(dir, VESK_BINARY, args, [] { unsetenv("SC_COPYRIGHT_MESSAGE"); });
}

std::string banner()
{
    const std::string rule(76, '=');
    return "\n" + rule + "\n" + std::string(27, ' ') + "VESK SoC Modelling Framework\n" + rule + "\n";
}

std::string mask_run_times(const std::string& out)
{
    // The value group takes everything up to the line end, so a malformed value still matches here
    // and is rejected below instead of staying unmasked.
    static const std::regex line("(\t(user|sys |real) time : )([^\n]*)");
    static const std::regex number("[0-9]+(\\.[0-9]+)?");
    std::string masked;
    auto it = std::sregex_iterator(out.begin(), out.end(), line);
    size_t pos = 0;
    for (; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // The whole value must match: "0.12" passes, while "1e-05" or an empty value makes the
        // result "".
        if (!std::regex_match(m[3].str(), number))
            return "";
        masked += out.substr(pos, static_cast<size_t>(m.position(0)) - pos);
        masked += m[1].str() + "T";
        pos = static_cast<size_t>(m.position(0) + m.length(0));
    }
    // Keeps the text after the last match; without run-time lines this is the whole output,
    // unchanged.
    masked += out.substr(pos);
    return masked;
}

namespace {

void copy_files(const std::string& from, const std::string& dir,
                std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        std::ifstream in(from + "/" + name, std::ios::binary);
        // Stops at the first missing file; those copied before it stay in dir.
        if (!in)
            throw std::runtime_error(std::string("missing platform file ") + from + "/" + name);
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out << in.rdbuf();
    }
}

} // namespace

void copy_platform(const std::string& dir)
{
    // Only listed names are copied, so a file added to the folder must be added here too.
    copy_files(std::string(VESK_SOURCE_DIR) + "/tests/program/platform", dir,
               { "mp3.tg", "gsm.tg", "GPP0.rsc", "ASIC0.rsc", "comm.cmm", "arch.prt", "ocp.params" });
}

void copy_examples(const std::string& dir)
{
    copy_files(std::string(VESK_SOURCE_DIR) + "/examples", dir,
               { "mp3.tg", "gsm.tg", "GPP0.rsc", "ASIC0.rsc", "comm.cmm", "bus.prt", "mesh.prt",
                 "ocp.params" });
}

void copy_mesh_platform(const std::string& dir)
{
    copy_files(std::string(VESK_SOURCE_DIR) + "/tests/program/mesh_platform", dir,
               { "forward_victim.tg", "forward_blocker.tg", "return_victim.tg", "return_blocker.tg",
                 "GPP0.rsc", "GPP1.rsc", "comm.cmm", "mesh.prt", "ocp.params" });
}
