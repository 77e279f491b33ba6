/*
 * Turns the text map of channel parameters into typed fields and answers questions about parameter
 * names. Two static tables pair each name with a pointer to its member, one for numbers and one
 * for flags. Setting the fields, the exact lookup and the lookup without letter case all walk
 * these tables, so an entry added there is known to all three. The form of a value is judged in
 * one place, parse_value, and a field is written only after it succeeds.
 */
#include "ocp_tl1_clk/OCPParameters.h"

#include <cctype>
#include <cstddef>

namespace {

struct number_entry {
    const char* name;
    uint32_t OCPParameters::*field;
};

// These fields keep the parsed number unchanged; a limit such as the 32 threads of the master
// engine is checked by the user of the field.
const number_entry number_table[] = {
    { "threads", &OCPParameters::threads },
    { "data_wdth", &OCPParameters::data_wdth },
};

struct flag_entry {
    const char* name;
    bool OCPParameters::*field;
};

const flag_entry flag_table[] = {
    { "cmdaccept", &OCPParameters::cmdaccept },
    { "addr", &OCPParameters::addr },
    { "read_enable", &OCPParameters::read_enable },
    { "write_enable", &OCPParameters::write_enable },
    { "mdata", &OCPParameters::mdata },
    { "sdata", &OCPParameters::sdata },
    { "resp", &OCPParameters::resp },
    { "resplast", &OCPParameters::resplast },
    { "reqlast", &OCPParameters::reqlast },
    { "datalast", &OCPParameters::datalast },
    { "dataaccept", &OCPParameters::dataaccept },
    { "respaccept", &OCPParameters::respaccept },
    { "datahandshake", &OCPParameters::datahandshake },
    { "reqdata_together", &OCPParameters::reqdata_together },
    { "writeresp_enable", &OCPParameters::writeresp_enable },
    { "readex_enable", &OCPParameters::readex_enable },
    { "writenonpost_enable", &OCPParameters::writenonpost_enable },
    { "burstlength", &OCPParameters::burstlength },
    { "burstprecise", &OCPParameters::burstprecise },
    { "burstseq", &OCPParameters::burstseq },
    { "burstseq_unkn_enable", &OCPParameters::burstseq_unkn_enable },
    { "burstsinglereq", &OCPParameters::burstsinglereq },
    { "sthreadbusy", &OCPParameters::sthreadbusy },
    { "sdatathreadbusy", &OCPParameters::sdatathreadbusy },
    { "mthreadbusy", &OCPParameters::mthreadbusy },
    { "sthreadbusy_exact", &OCPParameters::sthreadbusy_exact },
    { "sdatathreadbusy_exact", &OCPParameters::sdatathreadbusy_exact },
    { "mthreadbusy_exact", &OCPParameters::mthreadbusy_exact },
    { "sreset", &OCPParameters::sreset },
};

// Calls f with every parameter name; stops at the first for which f is true
// and returns that name, or null.
template <typename F>
const char* find_name(F f)
{
    for (const number_entry& e : number_table)
        if (f(e.name))
            return e.name;
    for (const flag_entry& e : flag_table)
        if (f(e.name))
            return e.name;
    return nullptr;
}

bool equal_ignoring_case(const std::string& a, const char* b)
{
    std::size_t k = 0;
    // The casts matter: tolower is undefined for a negative char, which bytes above 127 can be.
    for (; k < a.size() && b[k] != '\0'; ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) !=
            std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    // Both strings must end at the same place, so "addr" does not match "addrx".
    return k == a.size() && b[k] == '\0';
}

} // namespace

bool OCPParameters::parse_value(const std::string& value, uint32_t& number)
{
    // "i", one separator, then at least one decimal digit and nothing else
    if (value.size() < 3 || value[0] != 'i')
        return false;
    uint64_t n = 0;
    // The separator at index 1 is not looked at: "i:8" and "i=8" both give 8.
    for (std::size_t k = 2; k < value.size(); ++k) {
        char c = value[k];
        if (c < '0' || c > '9')
            return false;
        // On entry n is at most 4294967295, so the 64-bit step cannot overflow, however many
        // digits follow.
        n = n * 10 + uint64_t(c - '0');
        if (n > 0xFFFFFFFFull)
            return false;
    }
    number = uint32_t(n);
    return true;
}

// A second call changes only the fields whose names its map holds with a well-formed value; the
// others keep what an earlier call set.
void OCPParameters::setOCPParams(const std::map<std::string, std::string>& params)
{
    uint32_t n = 0;
    for (const number_entry& e : number_table) {
        auto it = params.find(e.name);
        if (it != params.end() && parse_value(it->second, n))
            this->*e.field = n;
    }
    for (const flag_entry& f : flag_table) {
        auto it = params.find(f.name);
        if (it != params.end() && parse_value(it->second, n))
            this->*f.field = (n != 0);
    }
}

bool OCPParameters::is_parameter(const std::string& name)
{
    return find_name([&name](const char* known) { return name == known; }) != nullptr;
}

const char* OCPParameters::parameter_ignoring_case(const std::string& name)
{
    return find_name([&name](const char* known) { return equal_ignoring_case(name, known); });
}
