// An exploration on a mesh (tests/program/mesh_platform): the refusal count
// of every result row against the grid summary that the contention file
// holds for the same iteration.
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/program_runner.h"

namespace {

// Three rows of two nodes: grid cells X 0 to 4, Y 0 to 2.
constexpr unsigned grid_rows = 5, grid_cols = 3;
constexpr unsigned forward_path = 1, return_path = 0;

using Cell = std::array<unsigned, 3>;  // path, X, Y

// A summary block as the allocator writes it: per X a line end, then every
// cell's count and a tab.
std::string grid_text(const std::vector<Cell>& refusals, unsigned path)
{
    unsigned grid[grid_rows][grid_cols] = {};
    for (const Cell& c : refusals)
        if (c[0] == path && c[1] < grid_rows && c[2] < grid_cols)
            ++grid[c[1]][c[2]];
    std::string text;
    for (auto& row : grid) {
        text += "\n";
        for (unsigned v : row)
            text += std::to_string(v) + "\t";
    }
    return text;
}

// The text of s between the end of the first `from` at or after pos and the
// next `to`; pos moves past that text. Empty with pos at npos when either is
// missing.
std::string between(const std::string& s, size_t& pos, const std::string& from,
                    const std::string& to)
{
    size_t a = s.find(from, pos);
    size_t b = a == std::string::npos ? a : s.find(to, a + from.size());
    if (b == std::string::npos) {
        pos = std::string::npos;
        return "";
    }
    pos = b;
    return s.substr(a + from.size(), b - a - from.size());
}

std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

struct Iteration {
    const char* types;            // PE#0 and PE#1; the others stay GPP0
    std::vector<Cell> refusals;   // refused link of every refusal
};

// GPP0 (frequency 200) runs every task in 5000 cycles, GPP1 (400) in 2500.
// Every first task starts at edge 0. A victim and its blocker that end on
// the same edge are both granted their first link at 5003; the victim's
// first hop (4 words) is released at 5004 + 4 = 5008, while the blocker
// (16 words) holds its link until 5004 + 16 = 5020. The forward victim
// (PE#0 -> PE#4) then asks for forward link (3,0) and is refused; the
// return victim (PE#1 -> PE#4) takes forward links (1,2) and (3,2) and at
// 5012 is refused return link (4,1). A victim on GPP1 is granted its first
// link at 2503 and is through before its blocker starts. Iteration i gives
// PE#0 (forward victim) the type of its units digit and PE#1 (return
// victim) that of its twos digit: 2, 1, 1 and 0 refusals.
const std::vector<Iteration> iterations = {
    { "GPP0\tGPP0", { { forward_path, 3, 0 }, { return_path, 4, 1 } } },
    { "GPP1\tGPP0", { { return_path, 4, 1 } } },
    { "GPP0\tGPP1", { { forward_path, 3, 0 } } },
    { "GPP1\tGPP1", {} },
};

// Each iteration's refusal count (the result row's last column, and the
// contention line on the screen) equals the sum of its grid summary, which
// in turn counts exactly the BUSY rows of that iteration, cell by cell. All
// applications complete long before the end of the 50 us, so no transfer is
// left for the flush run to refuse after the row has been written.
TEST(MeshExploration, RefusalCountOfEveryRowAgreesWithItsGridSummary)
{
    TempDir dir;
    copy_mesh_platform(dir.path());
    ChildResult r = run_vesk(dir.path(), { "-app", "forward_victim.tg", "forward_blocker.tg",
                                           "return_victim.tg", "return_blocker.tg", "-rsc",
                                           "GPP0.rsc", "GPP1.rsc", "-cmm", "comm.cmm", "-prt",
                                           "mesh.prt", "-itr", "4", "ocp.params", "6", "50000" });
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("\nSimulated 4 of  4 iterations.\n"), std::string::npos) << r.out;

    const std::vector<std::string> rows = split(dir.read("result.txt"), '\n');
    ASSERT_EQ(rows.size(), iterations.size() + 1) << dir.read("result.txt");
    const std::string cont = dir.read("contention.txt");
    size_t pos = 0, screen = 0;
    for (unsigned itr = 0; itr < iterations.size(); ++itr) {
        SCOPED_TRACE("iteration " + std::to_string(itr));
        const Iteration& it = iterations[itr];

        // itr, task count, six elements, four (time, verdict) pairs, total,
        // refusals
        const std::vector<std::string> f = split(rows[itr + 1], '\t');
        ASSERT_EQ(f.size(), 18u) << rows[itr + 1];
        EXPECT_EQ(rows[itr + 1].rfind(std::to_string(itr) + "\t8\t" + it.types +
                                          "\tGPP0\tGPP0\tGPP0\tGPP0\t", 0),
                  0u)
            << rows[itr + 1];
        for (unsigned app = 0; app < 4; ++app)
            EXPECT_NE(f[8 + 2 * app], "0 s") << "application " << app << " completes";
        const std::string count = f.back();
        EXPECT_EQ(count, std::to_string(it.refusals.size()));

        screen = r.out.find("\nSoC communication contention: " + count + "\n", screen);
        EXPECT_NE(screen, std::string::npos) << r.out;

        const std::string table = between(
            cont, pos, "Platform Architecture: " + std::to_string(itr) +
                           "\nTime\tContention no.\tPath\tXpos\tYpos\n",
            "\nMesh grid contention summary for FOWARD path");
        const std::string fwd =
            between(cont, pos, "\nMesh grid contention summary for FOWARD path",
                    "\n\nMesh grid contention summary for RETURN path");
        const std::string back =
            between(cont, pos, "\n\nMesh grid contention summary for RETURN path", "\n\n\n");
        ASSERT_NE(pos, std::string::npos) << cont;

        unsigned summed = 0;
        for (const std::string& block : { fwd, back })
            for (const std::string& line : split(block, '\n'))
                for (const std::string& cell : split(line, '\t'))
                    summed += cell.empty() ? 0 : std::stoul(cell);
        EXPECT_EQ(std::to_string(summed), count) << fwd << back;

        // "<time>\tBUSY\t<waiting>\t<FORWARD|RETURN>\t<X>\t<Y>"
        std::vector<Cell> busy;
        for (const std::string& line : split(table, '\n')) {
            const std::vector<std::string> c = split(line, '\t');
            if (c.size() == 6 && c[1] == "BUSY")
                busy.push_back({ c[3] == "FORWARD" ? forward_path : return_path,
                                 unsigned(std::stoul(c[4])), unsigned(std::stoul(c[5])) });
        }
        EXPECT_EQ(std::to_string(busy.size()), count) << table;
        EXPECT_EQ(fwd, grid_text(busy, forward_path)) << table;
        EXPECT_EQ(back, grid_text(busy, return_path)) << table;
        EXPECT_EQ(fwd, grid_text(it.refusals, forward_path));
        EXPECT_EQ(back, grid_text(it.refusals, return_path));
    }
    // the last iteration is summarised too, before the header of the next
    EXPECT_EQ(cont.substr(pos),
              "\n\n\nPlatform Architecture: 4\nTime\tContention no.\tPath\tXpos\tYpos\n");
}

} // namespace
