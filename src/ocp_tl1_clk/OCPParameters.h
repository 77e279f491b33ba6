// The configuration of one OCP channel, set from the map of OCP parameter
// names and values. A value is taken in its typed form: the letter i, any
// one separator character and a decimal number ("i:8"). A name that is not
// a parameter here is ignored; a malformed value keeps the default.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class OCPParameters {
public:
    uint32_t threads = 1;
    uint32_t data_wdth = 32;

    bool cmdaccept = true;
    bool addr = true;
    bool read_enable = true;
    bool write_enable = true;
    bool mdata = true;
    bool sdata = true;
    bool resp = true;

    bool resplast = false;
    bool reqlast = false;
    bool datalast = false;
    bool dataaccept = false;
    bool respaccept = false;
    bool datahandshake = false;
    bool reqdata_together = false;
    bool writeresp_enable = false;
    bool readex_enable = false;
    bool writenonpost_enable = false;
    bool burstlength = false;
    bool burstprecise = false;
    bool burstseq = false;
    bool burstseq_unkn_enable = false;
    bool burstsinglereq = false;
    bool sthreadbusy = false;
    bool sdatathreadbusy = false;
    bool mthreadbusy = false;
    bool sthreadbusy_exact = false;
    bool sdatathreadbusy_exact = false;
    bool mthreadbusy_exact = false;
    bool sreset = false;

    // The OCP parameter file the values were read from; empty when not known.
    std::string file;

    // Takes every known parameter of the map; a flag is on when its number is not 0.
    void setOCPParams(const std::map<std::string, std::string>& params);

    // The number of a typed value, or false when the value is malformed.
    static bool parse_value(const std::string& value, uint32_t& number);

    // True when name is a parameter taken from the map (names compare with case).
    static bool is_parameter(const std::string& name);
    // The parameter whose name equals name when letter case is ignored;
    // null when there is none.
    static const char* parameter_ignoring_case(const std::string& name);
};
