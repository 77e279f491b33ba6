// The README's examples, run as written. Its fenced blocks are read by their
// info string: "input <file>" is a file of the README's own platform, "sh"
// holds command lines (those starting with vesk run on the input blocks,
// those starting with ../../vesk on examples/), and "output <file> [words]"
// is text that the run whose command line contains the words (the run
// without -itr when there are none) must have written into <file>.
#include <cctype>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/program_runner.h"

namespace {

struct FencedBlock {
    std::string info;  // the words after the opening fence
    std::string text;  // the lines between the fences, each ended by "\n"
};

struct OutputBlock {
    std::string file;
    std::string selector;  // words the command line of its run contains
    std::string text;
};

struct ReadmeExamples {
    bool found = false;
    std::vector<std::pair<std::string, std::string>> inputs;  // file name, text
    std::vector<std::string> commands;
    std::vector<OutputBlock> outputs;
};

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string word; in >> word;)
        w.push_back(word);
    return w;
}

std::vector<FencedBlock> fenced_blocks(std::istream& in)
{
    std::vector<FencedBlock> blocks;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            if (!inside)
                blocks.push_back({ line.substr(3), "" });
            inside = !inside;
        } else if (inside) {
            blocks.back().text += line + "\n";
        }
    }
    return blocks;
}

ReadmeExamples read_readme()
{
    ReadmeExamples r;
    std::ifstream in(std::string(VESK_SOURCE_DIR) + "/README.md");
    if (!in)
        return r;
    r.found = true;
    for (const FencedBlock& b : fenced_blocks(in)) {
        const std::vector<std::string> info = words(b.info);
        if (info.size() == 2 && info[0] == "input") {
            r.inputs.emplace_back(info[1], b.text);
        } else if (info.size() >= 2 && info[0] == "output") {
            std::string selector;
            for (size_t i = 2; i < info.size(); ++i)
                selector += (selector.empty() ? "" : " ") + info[i];
            r.outputs.push_back({ info[1], selector, b.text });
        } else if (info.size() == 1 && info[0] == "sh") {
            std::istringstream lines(b.text);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("vesk ", 0) == 0 || line.rfind("../../vesk ", 0) == 0)
                    r.commands.push_back(line);
        }
    }
    return r;
}

const ReadmeExamples& readme()
{
    static const ReadmeExamples r = read_readme();
    return r;
}

bool on_examples(const std::string& command)
{
    return command.rfind("../../vesk ", 0) == 0;
}

// The run an output block shows: the README platform's first command line
// that contains the block's words, or the first one without -itr.
const std::string* run_of(const OutputBlock& o)
{
    for (const std::string& c : readme().commands) {
        if (on_examples(c))
            continue;
        if (o.selector.empty() ? c.find(" -itr ") == std::string::npos
                               : c.find(o.selector) != std::string::npos)
            return &c;
    }
    return nullptr;
}

// Trailing blanks and tabs of every line are dropped: the README may not keep
// them, and the tab that ends a utilisation row is stated in its text.
std::string trim_lines(const std::string& text)
{
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.find_last_not_of(" \t");
        out += (end == std::string::npos ? "" : line.substr(0, end + 1)) + "\n";
    }
    return out;
}

// The examples on which the parameterised runs depend: a README without them
// would instantiate no run at all.
TEST(ReadmeExamples, HoldsThePlatformAndItsRuns)
{
    ASSERT_TRUE(readme().found) << "README.md not found in " << VESK_SOURCE_DIR;
    EXPECT_GE(readme().inputs.size(), 7u) << "two task graphs, two resource files, the "
                                             "communication, configuration and OCP files";
    EXPECT_GE(readme().commands.size(), 4u) << "two quick-start runs and two platform runs";
    for (size_t i = 0; i < readme().inputs.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(readme().inputs[i].first, readme().inputs[j].first) << "two blocks named so";
}

// An output block that no command line selects would never be compared.
TEST(ReadmeExamples, EveryOutputBlockBelongsToARun)
{
    ASSERT_FALSE(readme().outputs.empty());
    for (const OutputBlock& o : readme().outputs)
        EXPECT_NE(run_of(o), nullptr) << "output " << o.file << " " << o.selector;
}

class ReadmeCommand : public ::testing::TestWithParam<std::string> {};

// Each command line runs to the end with status 0 on the files it names, and
// every output block of its run is found, line for line, in the file named.
TEST_P(ReadmeCommand, RunsAndWritesTheOutputsShown)
{
    const std::string& command = GetParam();
    TempDir dir;
    if (on_examples(command))
        copy_examples(dir.path());
    else
        for (const auto& [name, text] : readme().inputs)
            dir.write(name, text);

    std::vector<std::string> args = words(command);
    args.erase(args.begin());
    ChildResult r = run_vesk(dir.path(), args);
    ASSERT_EQ(r.exit_code, 0) << command << "\n" << r.out;
    EXPECT_NE(r.out.find("\nSimulation Finished!\n"), std::string::npos) << r.out;

    for (const OutputBlock& o : readme().outputs) {
        const std::string* run = run_of(o);
        if (run == nullptr || *run != command)
            continue;
        ASSERT_TRUE(dir.exists(o.file)) << o.file;
        const std::string written = "\n" + trim_lines(dir.read(o.file));
        EXPECT_NE(written.find("\n" + trim_lines(o.text)), std::string::npos)
            << "output " << o.file << " " << o.selector << " shown in README.md:\n"
            << o.text << "\nwritten:\n"
            << written.substr(0, 4000);
    }
}

// Test names from the configuration file and the iteration count.
std::string command_name(const ::testing::TestParamInfo<std::string>& info)
{
    const std::vector<std::string> w = words(info.param);
    std::string name;
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i] == "-prt")
            name = w[i + 1].substr(0, w[i + 1].find('.'));
        else if (w[i] == "-itr")
            name += "_itr" + w[i + 1];
    }
    std::string clean;
    for (char c : name)
        clean += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return clean.empty() ? "command" + std::to_string(info.index) : clean;
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeCommand, ::testing::ValuesIn(readme().commands),
                         command_name);

} // namespace
