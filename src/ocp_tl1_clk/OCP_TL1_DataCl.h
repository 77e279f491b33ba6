// Data class of an OCP TL1 channel and the records of its three phases:
// request, data handshake and response.
#pragma once

#include <cstdint>

// Address and data types of a channel (32-bit words on every channel here).
template <class Tdata, class Taddr>
class OCP_TL1_DataCl {
public:
    typedef Tdata DataType;
    typedef Taddr AddrType;
};

enum OCPMCmdType : uint32_t {
    OCP_MCMD_IDLE = 0,
    OCP_MCMD_WR = 1,
    OCP_MCMD_RD = 2,
    OCP_MCMD_RDEX = 3,
    OCP_MCMD_RDL = 4,
    OCP_MCMD_WRNP = 5,
    OCP_MCMD_WRC = 6,
    OCP_MCMD_BCST = 7,
};

enum OCPMBurstSeqType : uint32_t {
    OCP_MBURSTSEQ_INCR = 0,
    OCP_MBURSTSEQ_DFLT1 = 1,
    OCP_MBURSTSEQ_WRAP = 2,
    OCP_MBURSTSEQ_DFLT2 = 3,
    OCP_MBURSTSEQ_XOR = 4,
    OCP_MBURSTSEQ_STRM = 5,
    OCP_MBURSTSEQ_UNKN = 6,
};

enum OCPSRespType : uint32_t {
    OCP_SRESP_NULL = 0,
    OCP_SRESP_DVA = 1,
};

// Trace mnemonics; "?" for a value outside the table.
inline const char* ocp_mcmd_mnemonic(uint32_t cmd)
{
    static const char* const names[] = { "IDLE", "WR", "RD", "RDEX", "RDL", "WRNP", "WRC", "BCST" };
    return cmd < 8 ? names[cmd] : "?";
}

inline const char* ocp_burstseq_mnemonic(uint32_t seq)
{
    static const char* const names[] = { "INCR", "DFLT1", "WRAP", "DFLT2", "XOR", "STRM", "UNKN" };
    return seq < 7 ? names[seq] : "?";
}

// Request phase, master to slave. Reset values as constructed.
template <class Tdata, class Taddr>
struct OCPRequestGrp {
    uint32_t MCmd = OCP_MCMD_IDLE;
    Taddr MAddr = 0;
    uint32_t MThreadID = 0;
    uint32_t MBurstLength = 1;
    bool MBurstPrecise = true;
    uint32_t MBurstSeq = OCP_MBURSTSEQ_INCR;
    bool MBurstSingleReq = false;
    bool MReqLast = true;
    bool HasMData = true;
    Tdata MData = 0;
};

// Data-handshake phase, master to slave.
template <class Tdata>
struct OCPDataHSGrp {
    Tdata MData = 0;
    uint32_t MDataThreadID = 0;
    bool MDataLast = true;
};

// Response phase, slave to master.
template <class Tdata>
struct OCPResponseGrp {
    uint32_t SResp = OCP_SRESP_NULL;
    Tdata SData = 0;
    uint32_t SThreadID = 0;
};
