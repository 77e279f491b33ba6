// Transfers of the largest length the communication reader takes run in the
// memory of a small one.
#include <string>
#include <vector>

#include <cstdlib>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "program/program_runner.h"

namespace {

struct LargeCase {
    const char* name;
    const char* ocp_params;
};

void PrintTo(const LargeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LargeTransfer : public ::testing::TestWithParam<LargeCase> {};

// The test platform with both edge types at 2147483647 words, every job at
// its best case, 20000 ns simulated: mp3's first transfer (PE#0 to PE#1) is
// granted at 5003 ns (its task ends at 5000 ns) with its full length and
// moves words until the end, in 512 MB of address space (the
// run needs about 30 MB). A queue of words that grew with the length (8 GB
// for the write's package IDs and addresses, more for the waiting requests
// of a single-request burst with data handshake) ends the run on the limit.
// The sanitizer build reserves far more address space, so there the limit
// is its own resident-memory limit.
TEST_P(LargeTransfer, RunsInTheMemoryOfASmallOne)
{
    const LargeCase& c = GetParam();
    TempDir dir;
    copy_platform(dir.path());
    for (const char* app : { "mp3.tg", "gsm.tg" }) {
        std::string text = dir.read(app);
        const std::string penalty = "TOLERABLE_TIMING_PENALTY 1.5";
        ASSERT_NE(text.find(penalty), std::string::npos);
        text.replace(text.find(penalty), penalty.size(), "TOLERABLE_TIMING_PENALTY 1");
        dir.write(app, text);
    }
    dir.write("comm.cmm", "@COMM {\n# type  words\n  0  2147483647\n  1  2147483647\n}\n");
    dir.write("ocp.params", c.ocp_params);
    ChildResult r = run_program(dir.path(), VESK_BINARY,
                                { "-app", "mp3.tg", "gsm.tg", "-rsc", "GPP0.rsc", "ASIC0.rsc", "-cmm", "comm.cmm",
                                  "-prt", "arch.prt", "ocp.params", "2", "20000" },
                                [] {
#if defined(__SANITIZE_ADDRESS__)
                                    const char* o = std::getenv("ASAN_OPTIONS");
                                    const std::string opts = std::string(o ? o : "") + ":hard_rss_limit_mb=512";
                                    setenv("ASAN_OPTIONS", opts.c_str(), 1);
#else
                                    const rlim_t limit = rlim_t(512) << 20;
                                    const struct rlimit l = { limit, limit };
                                    setrlimit(RLIMIT_AS, &l);
#endif
                                });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("\nSimulation Finished!"), std::string::npos) << r.out;
    const std::string grant = "5003 ns  GRANT            WR    0x00100201   posID=(0,1) \t"
                              "Data transfered from 0 to 1: 2147483647";
    EXPECT_NE(dir.read("soc.log").find(grant), std::string::npos) << dir.read("soc.log");
}

const char* const plain_params = "threads i:2\ndata_wdth i:32\naddr_wdth i:32\nburstlength i:1\nburstprecise i:1\n"
                                 "reqdata_together i:1\nrespaccept i:1\nwriteresp_enable i:0\n";
const char* const handshake_params = "threads i:2\ndata_wdth i:32\naddr_wdth i:32\nburstlength i:1\nburstprecise i:1\n"
                                     "reqdata_together i:1\nrespaccept i:1\nwriteresp_enable i:0\n"
                                     "datahandshake i:1\nburstsinglereq i:1\n";

INSTANTIATE_TEST_SUITE_P(Cases, LargeTransfer,
                         ::testing::Values(LargeCase{ "RequestPerWord", plain_params },
                                           LargeCase{ "SingleRequestWithDataHandshake", handshake_params }),
                         [](const ::testing::TestParamInfo<LargeCase>& i) { return std::string(i.param.name); });

} // namespace
