// Task-graph file reader: statements, arguments, records and error texts.
#include <gtest/gtest.h>

#include <iostream>

#include "parsers/line_end_variants.h"
#include "parsers/scanAPP.h"
#include "support/child_run.h"

namespace {

const char* const HEAD = "HYPERPERIOD 100\nTOLERABLE_TIMING_PENALTY 1.5\n";
const char* const TASK0 = "TASK: (0 0) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 40.5\n";
const char* const TASK1 = "TASK: (0 1) TTYPE: 0 EPST: 0 DTYPE: NON DEADLINE: 80\n";
const char* const TASK2 = "TASK: (0 2) TTYPE: 0 EPST: 0 DTYPE: NON DEADLINE: 80\n";
const char* const TERMINATED = " Parsing will be terminated\n";

// The line naming the file (APP) and the line after every Error(<line>) text.
std::string where(uint32_t line)
{
    return "*** Parser Error: Task graph APP, line " + std::to_string(line) + ".\n";
}

std::string arg_error(uint32_t line, const std::string& text)
{
    return "\nError(" + std::to_string(line) + ") : " + text + TERMINATED + where(line);
}

std::string unknown(uint32_t line, const std::string& c)
{
    return "\n        Error(" + std::to_string(line) + ") : unknown found, starting from '" + c +
           "'. Parsing will be terminated\n" + where(line);
}

// Every APP of an expected text replaced by the path.
std::string with_path(std::string text, const std::string& path)
{
    for (size_t at = text.find("APP"); at != std::string::npos; at = text.find("APP", at + path.size()))
        text.replace(at, 3, path);
    return text;
}

} // namespace

// The worked example: stored numbers are file numbers + 1, names
// "<stored>_<file position>", the application deadline the largest, 80.
TEST(ScanAPP, WorkedExample)
{
    TempDir dir;
    dir.write("app.tg",
              "#a small application\n"
              "HYPERPERIOD 100\n"
              "TOLERABLE_TIMING_PENALTY 1.5\n"
              "TASK: (0 0) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 40.5\n"
              "task: (0 1) ttype: 0 epst: 0 dtype: non deadline: 80\n"
              "EDGE: (0 0) --> (0 1) ETYPE: 1\n");
    scanAPP reader;
    reader.scan(dir.file("app.tg").c_str());
    ASSERT_EQ(reader.get_DB_size(), 1u);
    const app_DB_type& a = reader.get_DB(0);
    EXPECT_EQ(std::string(a.name), dir.file("app.tg"));
    EXPECT_EQ(a.appID, 0.0f);
    EXPECT_EQ(a.period, 100.0f);
    EXPECT_EQ(a.timing_penalty, 1.5f);
    EXPECT_EQ(a.maxID, 2u);
    EXPECT_FALSE(a.task_DB[0].used);
    ASSERT_TRUE(a.task_DB[1].used);
    EXPECT_STREQ(a.task_DB[1].name, "1_1");
    EXPECT_EQ(a.task_DB[1].ttype, 2u);
    EXPECT_EQ(a.task_DB[1].dtype, 1u);
    EXPECT_EQ(a.task_DB[1].deadline, 40.5f);
    ASSERT_TRUE(a.task_DB[2].used);
    EXPECT_STREQ(a.task_DB[2].name, "2_1");
    EXPECT_EQ(a.task_DB[2].ttype, 0u);
    EXPECT_EQ(a.task_DB[2].dtype, 0u);
    EXPECT_EQ(a.dependency_DB[2][1], 1u);
    EXPECT_EQ(a.etype_DB[2][1], 1u);
    EXPECT_EQ(a.dependency_DB[1][2], 0u);
    EXPECT_EQ(a.deadline, 80.0f);
    EXPECT_EQ(a.period_cycles, 100000000u);
    EXPECT_EQ(a.deadline_cycles, 80000000u);
}

// Lexical forms that are accepted: lower case, CR LF, comments and blank
// lines between statements, no blanks after the argument keywords, blanks
// inside the parentheses, two statements on one line, hexadecimal numbers,
// an empty task position (task 0), task 73 and TTYPE 99, a TASK after the
// EDGE that names it.
TEST(ScanAPP, AcceptedForms)
{
    TempDir dir;
    dir.write("a.tg",
              "\r\n# c\r\nhyperperiod 0.0001 tolerable_timing_penalty 1\r\n\r\n"
              "Task: ( 5 ) ttype:0x1F epst:7 dtype:hard deadline:0.05 # comment\r\n"
              "TASK: (0 73) TTYPE: 99 EPST: 0 DTYPE: NON DEADLINE: 7.\r\n"
              "EDGE: (0 73) --> (0 60) ETYPE: 99\r\n"
              "TASK: (0 60) TTYPE: 0 EPST: 0 DTYPE: NON DEADLINE: 1\r\n");
    scanAPP reader;
    reader.scan(dir.file("a.tg").c_str());
    const app_DB_type& a = reader.get_DB(0);
    EXPECT_EQ(a.maxID, 74u);
    ASSERT_TRUE(a.task_DB[1].used);  // (5): the ignored number 5, task 0
    EXPECT_EQ(a.task_DB[1].ttype, 31u);
    EXPECT_EQ(a.task_DB[1].epst, 7u);
    EXPECT_EQ(a.task_DB[1].deadline, 0.05f);
    ASSERT_TRUE(a.task_DB[74].used);
    EXPECT_STREQ(a.task_DB[74].name, "74_1");
    EXPECT_EQ(a.task_DB[74].ttype, 99u);
    EXPECT_EQ(a.task_DB[74].deadline, 7.0f);
    ASSERT_TRUE(a.task_DB[61].used);
    EXPECT_EQ(a.dependency_DB[61][74], 1u);
    EXPECT_EQ(a.etype_DB[61][74], 99u);
    // 0.0001 ms is exactly 100 cycles, not 99
    EXPECT_EQ(a.period_cycles, 100u);
    EXPECT_EQ(a.deadline, 7.0f);
    EXPECT_EQ(a.deadline_cycles, 7000000u);
}

// CR, LF and CR LF each end a line, a byte-order mark at the start is
// skipped and blanks and tabs at the end of a line are ignored: each form
// reads the worked example, and an error after it names the same line.
TEST(ScanAPP, LineEndVariants)
{
    const std::string text = "#a small application\nHYPERPERIOD 100\nTOLERABLE_TIMING_PENALTY 1.5\n\n"
                             "TASK: (0 0) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 40.5\n"
                             "task: (0 1) ttype: 0 epst: 0 dtype: non deadline: 80 # c\n"
                             "EDGE: (0 0) --> (0 1) ETYPE: 1\n";
    for (const auto& [form, variant] : line_end_variants(text)) {
        TempDir dir;
        dir.write("app.tg", variant);
        scanAPP reader;
        reader.scan(dir.file("app.tg").c_str());
        const app_DB_type& a = reader.get_DB(0);
        EXPECT_EQ(a.period, 100.0f) << form;
        EXPECT_EQ(a.timing_penalty, 1.5f) << form;
        EXPECT_EQ(a.maxID, 2u) << form;
        EXPECT_EQ(a.task_DB[1].ttype, 2u) << form;
        EXPECT_EQ(a.task_DB[1].deadline, 40.5f) << form;
        EXPECT_EQ(a.task_DB[2].dtype, 0u) << form;
        EXPECT_EQ(a.etype_DB[2][1], 1u) << form;
        EXPECT_EQ(a.deadline, 80.0f) << form;

        ChildResult r = run_child([&] {
            dir.write("bad.tg", variant + "foo");
            scanAPP bad;
            bad.scan(dir.file("bad.tg").c_str());
        });
        EXPECT_EQ(r.exit_code, 1) << form;
        EXPECT_EQ(r.out, with_path(unknown(8, "F"), dir.file("bad.tg"))) << form;
    }
}

// A fraction is its digits' integer divided by a power of ten, so each value
// is the float nearest to the decimal written (0.05 is not 5 × 0.01f, one
// step below it); the exact digits are kept beside it.
TEST(ScanAPP, FractionValues)
{
    struct Case {
        const char* text;
        float value;
        uint32_t mantissa, scale;
    } cases[] = {
        { "40.5", 40.5f, 405, 1 },        { "0.05", 0.05f, 5, 2 },
        { "7.", 7.0f, 7, 0 },             { ".5", 0.5f, 5, 1 },
        { "0.3", 0.3f, 3, 1 },            { "123.45678", 123.45678f, 12345678, 5 },
        { "0.12345678", 0.12345678f, 12345678, 8 }, { "00080", 80.0f, 80, 0 },
        { "4294.9672", 4294.9672f, 42949672, 4 },
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("a.tg", std::string("HYPERPERIOD ") + c.text + "\nTOLERABLE_TIMING_PENALTY 1\n"
                          "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: NON DEADLINE: " + c.text + "\n");
        scanAPP reader;
        reader.scan(dir.file("a.tg").c_str());
        const app_DB_type& a = reader.get_DB(0);
        EXPECT_EQ(a.period, c.value) << c.text;
        EXPECT_EQ(a.deadline, c.value) << c.text;
        EXPECT_EQ(a.period_exact.mantissa, c.mantissa) << c.text;
        EXPECT_EQ(a.period_exact.scale, c.scale) << c.text;
    }
}

// With two files the second record has appID 1 and its first task is 1_2;
// a redeclared task overwrites its values.
TEST(ScanAPP, TwoFiles)
{
    TempDir dir;
    dir.write("a.tg", std::string(HEAD) + TASK0);
    dir.write("b.tg", std::string(HEAD) + TASK0 +
                          "TASK: (0 0) TTYPE: 3 EPST: 0 DTYPE: NON DEADLINE: 20\n");
    scanAPP reader;
    reader.scan(dir.file("a.tg").c_str());
    reader.scan(dir.file("b.tg").c_str());
    ASSERT_EQ(reader.get_DB_size(), 2u);
    const app_DB_type& b = reader.get_DB(1);
    EXPECT_EQ(b.appID, 1.0f);
    EXPECT_STREQ(b.task_DB[1].name, "1_2");
    EXPECT_EQ(b.task_DB[1].ttype, 3u);
    EXPECT_EQ(b.deadline, 20.0f);
}

// Cycle counts are exact for whole cycle numbers and truncated otherwise;
// WCET scaling by the timing penalty is exact too (1.15 × 100 = 115).
TEST(ScanAPP, ExactCycles)
{
    EXPECT_EQ(decimal_times({ 1, 4 }, 1000000), 100u);          // 0.0001
    EXPECT_EQ(decimal_times({ 12345678, 8 }, 1000000), 123456u); // 0.12345678
    EXPECT_EQ(decimal_times({ 115, 2 }, 100), 115u);
    EXPECT_EQ(decimal_times({ 15, 1 }, 3), 4u);                  // 4.5 truncated
    TempDir dir;
    // 8 digits at most: 4294.9672 is the largest such value that fits 32 bits
    dir.write("a.tg", "HYPERPERIOD 4294.9672\nTOLERABLE_TIMING_PENALTY 1.15\n"
                      "TASK: (0 0) TTYPE: 0 EPST: 0 DTYPE: NON DEADLINE: 4294.9672\n");
    scanAPP reader;
    reader.scan(dir.file("a.tg").c_str());
    const app_DB_type& a = reader.get_DB(0);
    EXPECT_EQ(a.period_cycles, 4294967200u);
    EXPECT_EQ(a.deadline_cycles, 4294967200u);
    EXPECT_EQ(decimal_times(a.timing_penalty_exact, 100), 115u);
}

// Every argument error text with its line number, exit status 1.
TEST(ScanAPP, ArgumentErrors)
{
    const std::string T = "TASK: (0 0) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: ";
    struct Case {
        const char* what;
        std::string body;  // after the two-line head
        std::string out;
    } cases[] = {
        { "second HYPERPERIOD", "HYPERPERIOD 5\n", arg_error(3, " HYPERPERIOD already declared once.") },
        { "second penalty", "\nTOLERABLE_TIMING_PENALTY 2\n",
          arg_error(4, " TOLERABLE_TIMING_PENALTY already declared once.") },
        { "task 74", "TASK: (0 74) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 1\n",
          arg_error(3, " Unknown found or value out of range for TASK (ID#2).") },
        { "ID#1 9 digits", "TASK: (123456789 0) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 1\n",
          arg_error(3, " Unknown found or value out of range for TASK (ID#1).") },
        { "TTYPE 100", "TASK: (0 0) TTYPE: 100 EPST: 0 DTYPE: HARD DEADLINE: 1\n",
          arg_error(3, " Unknown found or value out of range for TTYPE.") },
        { "EPST 9 digits", "TASK: (0 0) TTYPE: 1 EPST: 999999999 DTYPE: HARD DEADLINE: 1\n",
          arg_error(3, " Unknown found or value out of range for EPST.") },
        { "SOFT", "TASK: (0 0) TTYPE: 1 EPST: 0 DTYPE: SOFT DEADLINE: 1\n",
          arg_error(3, " Unknown mnemonic found for DTYPE.") },
        { "NO", "TASK: (0 0) TTYPE: 1 EPST: 0 DTYPE: NO DEADLINE: 1\n",
          arg_error(3, " Unknown mnemonic found for DTYPE.") },
        { "DEADLINE 9 digits", T + "123456789\n",
          arg_error(3, " Unknown found or value out of range for DEADLINE.") },
        { "DEADLINE 1.2.3", T + "1.2.3\n",
          "\n*** Error(3) :  Decimal seperator already specified." + std::string(TERMINATED) + where(3) },
        { "prec taskID 1", "EDGE: (123456789 0) --> (0 1) ETYPE: 1\n",
          arg_error(3, " Unknown found or value out of range for PRECEEDING EDGE taskID 1.") },
        { "prec task 74", "EDGE: (0 74) --> (0 1) ETYPE: 1\n",
          arg_error(3, " Unknown found or value out of range for PRECEEDING EDGE taskID 2.") },
        { "succ taskID 1", "EDGE: (0 0) --> (123456789 1) ETYPE: 1\n",
          arg_error(3, " Unknown found or value out of range for SUCEEDING EDGE taskID 1.") },
        { "succ task 74", "EDGE: (0 0) --> (0 74) ETYPE: 1\n",
          arg_error(3, " Unknown found or value out of range for SUCCEEDING EDGE taskID 2.") },
        { "ETYPE 100", "EDGE: (0 0) --> (0 1) ETYPE: 100\n",
          arg_error(3, " Unknown found or value out of range for ETYPE.") },
        // 0x alone was read as 0: TTYPE: 0x changed the task's type, TASK:
        // (0 0x) replaced task 0
        { "TTYPE 0x", "TASK: (0 0) TTYPE: 0x EPST: 0 DTYPE: HARD DEADLINE: 1\n",
          arg_error(3, " Unknown found or value out of range for TTYPE.") },
        { "task 0x", "TASK: (0 0) TTYPE: 1 EPST: 0 DTYPE: HARD DEADLINE: 1\nTASK: (0 0x) TTYPE: 1 EPST: 0 "
                     "DTYPE: HARD DEADLINE: 1\n",
          arg_error(4, " Unknown found or value out of range for TASK (ID#2).") },
        { "EPST 0x before a letter that is no hex digit", "TASK: (0 0) TTYPE: 1 EPST: 0xG DTYPE: HARD DEADLINE: 1\n",
          arg_error(3, " Unknown found or value out of range for EPST.") },
        { "ETYPE 0x", "EDGE: (0 0) --> (0 1) ETYPE: 0x\n",
          arg_error(3, " Unknown found or value out of range for ETYPE.") },
        { "deadline beyond 32-bit cycles", T + "4294.9673\n",
          arg_error(3, " DEADLINE of APP is out of range: more than 4294967295 cycles.") },
    };
    for (const Case& c : cases) {
        TempDir dir;
        ChildResult r = run_child([&] {
            dir.write("app.tg", HEAD + c.body);
            scanAPP reader;
            reader.scan(dir.file("app.tg").c_str());
            std::cout << "read";
        });
        EXPECT_EQ(r.exit_code, 1) << c.what;
        EXPECT_EQ(r.out, with_path(c.out, dir.file("app.tg"))) << c.what;
    }
}

// Statements that match no pattern, errors of the first two statements and
// of the edges as a whole.
TEST(ScanAPP, StatementErrors)
{
    struct Case {
        const char* what;
        std::string text;
        std::string out;
        std::string first = {};  // a file read before, when not empty
    } cases[] = {
        { "no blank after TASK:", std::string(HEAD) + "TASK:(0 0) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 1\n",
          unknown(3, "0") },
        // the line end was printed raw, between the quotes
        { "TASK: alone on its line: the statement does not go on on the next line",
          std::string(HEAD) + "TASK:\n(0 0) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 1\n",
          unknown(3, "end of line") },
        { "EDGE: (0 0) alone on its line",
          std::string(HEAD) + TASK0 + "EDGE: (0 0)\n--> (0 1) ETYPE: 1\n", unknown(4, "end of line") },
        { "line stops after DTYPE", std::string(HEAD) + "TASK: (0 0) TTYPE: 2 EPST: 0 DTYPE: HARD\n",
          unknown(3, "end of line") },
        // the end of the file was printed as the byte 3
        { "file ends inside a keyword", "HYPERPERIOD 1\nTOLERAB", unknown(2, "end of file") },
        { "line stops after DTYPE at the end of the file",
          std::string(HEAD) + "TASK: (0 0) TTYPE: 2 EPST: 0 DTYPE: HARD", unknown(3, "end of file") },
        // a lone CR ends a line: the file was one comment line ("declares no
        // HYPERPERIOD"), here the error was on line 1; CR LF is one line end
        { "CR line ends", "# c\rHYPERPERIOD 1\r\rfoo\r", unknown(4, "F") },
        { "CR LF line ends", "# c\r\nHYPERPERIOD 1\r\n\r\nfoo\r\n", unknown(4, "F") },
        { "NONE", std::string(HEAD) + "TASK: (0 0) TTYPE: 2 EPST: 0 DTYPE: NONE DEADLINE: 1\n",
          unknown(3, "E") },
        { "unknown word", "HYPERPERIOD 1\n\n  foo\n", unknown(3, "F") },
        // the file named is the second one, its lines counted from 1 again
        { "unknown word in the second file", "HYPERPERIOD 1\nUNKNOWN\n", unknown(2, "U"),
          std::string(HEAD) + TASK0 + TASK1 },
        { "HYPERPERIOD 9 digits", "HYPERPERIOD 123456789\n",
          arg_error(1, " Unknown found or value out of range for HYPERPERIOD.") },
        { "penalty 9 digits", "TOLERABLE_TIMING_PENALTY 1.23456789\n",
          arg_error(1, " Unknown found or value out of range for TOLERABLE_TIMING_PENALTY.") },
        { "penalty below 1", "HYPERPERIOD 1\nTOLERABLE_TIMING_PENALTY 0.99\n",
          arg_error(2, " TOLERABLE_TIMING_PENALTY of APP is below 1.") },
        { "hyperperiod beyond 32-bit cycles", "HYPERPERIOD 4295\n",
          arg_error(1, " HYPERPERIOD of APP is out of range: more than 4294967295 cycles.") },
        { "no task", HEAD, "\n*** Parser Error: Application APP has zero-deadline.\n" },
        { "all deadlines 0", std::string(HEAD) + "TASK: (0 0) TTYPE: 2 EPST: 0 DTYPE: HARD DEADLINE: 0.0\n",
          "\n*** Parser Error: Application APP has zero-deadline.\n" },
        { "no HYPERPERIOD", std::string("TOLERABLE_TIMING_PENALTY 1\n") + TASK0,
          "\n*** Parser Error: Task graph APP declares no HYPERPERIOD.\n" },
        { "no penalty", std::string("HYPERPERIOD 1\n") + TASK0,
          "\n*** Parser Error: Task graph APP declares no TOLERABLE_TIMING_PENALTY.\n" },
        // a byte of value 3 ends the file: the task after it is never read
        { "byte 3 before the task", std::string(HEAD) + "\x03" + TASK0,
          "\n*** Parser Error: Application APP has zero-deadline.\n" },
        // edges are checked at the end of the file against every TASK of it;
        // the sender is looked at first, the task number is the file's
        { "edge between undeclared tasks", std::string(HEAD) + TASK0 + "\nEDGE: (0 4) --> (0 9) ETYPE: 0\n",
          "\n*** Parser Error: Task graph APP, line 5: EDGE names task 4, which no TASK: declares.\n" },
        { "edge to an undeclared task", std::string(HEAD) + "EDGE: (0 0) --> (0 9) ETYPE: 0\n" + TASK0,
          "\n*** Parser Error: Task graph APP, line 3: EDGE names task 9, which no TASK: declares.\n" },
        // the task named is the lowest numbered one on a cycle, the line that
        // of its edge to the lowest numbered successor leading back to it
        { "edge from the sink back to the source", std::string(HEAD) + TASK0 + TASK1 + TASK2 +
              "EDGE: (0 0) --> (0 1) ETYPE: 0\nEDGE: (0 1) --> (0 2) ETYPE: 0\nEDGE: (0 2) --> (0 0) ETYPE: 0\n",
          "\n*** Parser Error: Task graph APP, line 6: a cycle of EDGEs through task 0.\n" },
        { "cycle behind the source", std::string(HEAD) + TASK0 + TASK1 + TASK2 +
              "EDGE: (0 2) --> (0 1) ETYPE: 0\nEDGE: (0 0) --> (0 1) ETYPE: 0\nEDGE: (0 1) --> (0 2) ETYPE: 0\n",
          "\n*** Parser Error: Task graph APP, line 8: a cycle of EDGEs through task 1.\n" },
        { "edge from a task to itself", std::string(HEAD) + TASK0 + TASK1 + "EDGE: (0 1) --> (0 1) ETYPE: 0\n",
          "\n*** Parser Error: Task graph APP, line 5: a cycle of EDGEs through task 1.\n" },
        // three cycles (0-1-0, 0-2-0, 2-2), their lines in one order and in
        // the reverse: both name 0 --> 1 on line 8, which is neither the first
        // edge of the file nor the first on a cycle in either order
        { "three cycles", std::string(HEAD) + TASK0 + TASK1 + TASK2 +
              "EDGE: (0 2) --> (0 0) ETYPE: 0\nEDGE: (0 1) --> (0 0) ETYPE: 0\nEDGE: (0 0) --> (0 1) ETYPE: 0\n"
              "EDGE: (0 0) --> (0 2) ETYPE: 0\nEDGE: (0 2) --> (0 2) ETYPE: 0\n",
          "\n*** Parser Error: Task graph APP, line 8: a cycle of EDGEs through task 0.\n" },
        { "three cycles, lines reversed", std::string(HEAD) + TASK0 + TASK1 + TASK2 +
              "EDGE: (0 2) --> (0 2) ETYPE: 0\nEDGE: (0 0) --> (0 2) ETYPE: 0\nEDGE: (0 0) --> (0 1) ETYPE: 0\n"
              "EDGE: (0 1) --> (0 0) ETYPE: 0\nEDGE: (0 2) --> (0 0) ETYPE: 0\n",
          "\n*** Parser Error: Task graph APP, line 8: a cycle of EDGEs through task 0.\n" },
    };
    for (const Case& c : cases) {
        TempDir dir;
        ChildResult r = run_child([&] {
            scanAPP reader;
            if (!c.first.empty()) {
                dir.write("first.tg", c.first);
                reader.scan(dir.file("first.tg").c_str());
            }
            dir.write("app.tg", c.text);
            reader.scan(dir.file("app.tg").c_str());
            std::cout << "read";
        });
        EXPECT_EQ(r.exit_code, 1) << c.what;
        EXPECT_EQ(r.out, with_path(c.out, dir.file("app.tg"))) << c.what;
    }
}

// A file that cannot be opened prints both open texts.
TEST(ScanAPP, CannotOpen)
{
    ChildResult r = run_child([] {
        scanAPP reader;
        reader.scan("missing.tg");
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n** Cannot open task graph : missing.tg.\n"
                     "\n*** Parser Error: couldn't open missing.tg for reading.\n");
}

// A directory opens but cannot be read: both open texts, not a file without
// declarations.
TEST(ScanAPP, DirectoryCannotBeOpened)
{
    TempDir dir;
    ChildResult r = run_child([&] {
        scanAPP reader;
        reader.scan(dir.path().c_str());
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n** Cannot open task graph : " + dir.path() + ".\n"
                     "\n*** Parser Error: couldn't open " + dir.path() + " for reading.\n");
}

// The application name field holds 49 characters: a longer path is refused.
TEST(ScanAPP, PathTooLong)
{
    TempDir dir;
    const std::string name = std::string(60, 'p') + ".tg";
    dir.write(name, std::string(HEAD) + TASK0);
    const std::string path = dir.file(name);
    ChildResult r = run_child([&] {
        scanAPP reader;
        reader.scan(path.c_str());
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Parser Error: Task graph path " + path + " is longer than 49 characters.\n");
}

// get_DB with the index equal to the number of files ends the run.
TEST(ScanAPP, IndexOutOfRange)
{
    ChildResult r = run_child([] {
        TempDir dir;
        dir.write("a.tg", std::string(HEAD) + TASK0);
        scanAPP reader;
        reader.scan(dir.file("a.tg").c_str());
        reader.get_DB(0);
        std::cout << "first ok";
        reader.get_DB(1);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "first ok\n*** FATAL ERROR in scanAPP::get_DB() : Index out of range.\n");
}
