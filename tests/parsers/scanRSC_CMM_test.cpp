// Resource and communication file readers: layouts, rows, flags and errors.
#include <gtest/gtest.h>

#include <iostream>

#include "parsers/line_end_variants.h"
#include "parsers/scanCMM.h"
#include "parsers/scanRSC.h"
#include "support/child_run.h"

namespace {

const char* const GPP_EXAMPLE =
    "@GPP0 {\n"
    "#price\n"
    "  0  0  200\n"
    "#--------------------------------------\n"
    "# type  version  exec  power  executable\n"
    "  0  0  1000  12  1\n"
    "  1  0  2500  20  1\n"
    "  2  0  400   8   0\n"
    "}\n";

rsc_DB_type read_rsc(const std::string& text)
{
    TempDir dir;
    dir.write("r.rsc", text);
    scanRSC reader;
    reader.openfile(dir.file("r.rsc").c_str());
    return reader.getTaskDB(0);
}

// Reads one resource file in a child; "read" follows a successful read.
ChildResult rsc_child(const TempDir& dir, const std::string& text)
{
    return run_child([&] {
        dir.write("r.rsc", text);
        scanRSC reader;
        reader.openfile(dir.file("r.rsc").c_str());
        std::cout << "read";
    });
}

std::string rsc_error(const TempDir& dir, uint32_t line, const std::string& text)
{
    return "\n*** Parser Error: " + dir.file("r.rsc") + ", line " + std::to_string(line) + ": " + text + "\n";
}

std::string price(const char* name, const char* freq = "200")
{
    return std::string("@") + name + " {\n#price\n  0  0  " + freq + "\n# type\n";
}

} // namespace

// The worked example: execution time = figure × 1000 / 200.
TEST(ScanRSC, WorkedExample)
{
    const rsc_DB_type r = read_rsc(GPP_EXAMPLE);
    EXPECT_STREQ(r.rscName, "GPP0");
    EXPECT_EQ(r.rscID, 0u);
    EXPECT_EQ(r.freq, 200u);
    EXPECT_EQ(r.rscCount, 3u);
    EXPECT_EQ(r.ExeCyc[0], 5000u);
    EXPECT_EQ(r.ExeCyc[1], 12500u);
    EXPECT_EQ(r.ExeCyc[2], 2000u);
    EXPECT_EQ(r.DynPwr[0], 12u);
    EXPECT_EQ(r.DynPwr[2], 8u);
    EXPECT_TRUE(r.Exable[0]);
    EXPECT_TRUE(r.Exable[1]);
    EXPECT_FALSE(r.Exable[2]);
    EXPECT_FALSE(r.Exable[3]);
}

// The name line loses its blanks and its "{"; without a brace no character
// of the name is lost, and a later name line replaces the name.
TEST(ScanRSC, NameLines)
{
    struct Case {
        const char* line;
        const char* name;
    } cases[] = {
        { "@GPP0 {", "GPP0" },   { "@GPP0{", "GPP0" },   { "@GPP0", "GPP0" },
        { "@ GPP 0 { ", "GPP0" }, { "@", "" },           { "@{", "" },
        { "@ASIC1 {\n@FPGA2 {", "FPGA2" },
        // the tab was kept after the "{", which then stayed in the name
        { "@GPP0 {\t", "GPP0" },
    };
    for (const Case& c : cases) {
        const rsc_DB_type r = read_rsc(std::string(c.line) + "\n#price\n  0  0  200\n}\n");
        EXPECT_STREQ(r.rscName, c.name) << c.line;
    }
}

// Row layouts and figures, one row each: GPP takes the third field, ASIC and
// FPGA the second; the division truncates; the executable flag is the last
// "1" or "0" after the power field's first character.
TEST(ScanRSC, RowTable)
{
    struct Case {
        const char* what;
        const char* name;
        const char* freq;
        const char* row;
        uint32_t exe, pwr;
        bool exable;
    } cases[] = {
        { "ASIC layout", "ASIC1", "200", "  0  1000  12  1", 5000, 12, true },
        { "FPGA layout", "FPGA", "200", "  0  400  8  0", 2000, 8, false },
        { "GPP tested first", "ASIC_GPP1", "200", "  0  0  1000  12  1", 5000, 12, true },
        { "1001 at 200", "GPP0", "200", "  0  0  1001  5  1", 5005, 5, true },
        { "1 at 3", "GPP0", "3", "  0  0  1  5  1", 333, 5, true },
        { "no flag, power 15", "GPP0", "200", "  0  0  1000  15", 5000, 15, false },
        { "no flag, power 10", "GPP0", "200", "  0  0  1000  10", 5000, 10, false },
        { "no flag, power 11", "GPP0", "200", "  0  0  1000  11", 5000, 11, true },
        // 5,000,000 × 1000 needs more than 32 bits; the quotient does not
        { "wide product", "GPP0", "1000", "  0  0  5000000  1  1", 5000000, 1, true },
    };
    for (const Case& c : cases) {
        const rsc_DB_type r = read_rsc(price(c.name, c.freq) + c.row + "\n}\n");
        EXPECT_EQ(r.rscCount, 1u) << c.what;
        EXPECT_EQ(r.ExeCyc[0], c.exe) << c.what;
        EXPECT_EQ(r.DynPwr[0], c.pwr) << c.what;
        EXPECT_EQ(r.Exable[0], c.exable) << c.what;
    }
}

// Lines that are not rows: lines of blanks and tabs only (also before the
// price line), lines after "}" whatever they begin with, lines before the
// table; a file without a table has no executable type; CR LF lines read
// like LF lines (no "200\r").
TEST(ScanRSC, IgnoredLinesAndCarriageReturns)
{
    rsc_DB_type r = read_rsc("@GPP0 {\r\n#price\r\n \t \r\n\t\r\n  0  0  200\r\n  9  9  9  9\r\n"
                             "# type\r\n \r\n\t \r\n   \r\n\r\n  0  0  1000  12  1\r\n}\r\n"
                             "  1  0  1000  12  1\r\n1 0 1000 12 1\r\n\t1\t0\t1000\t12\t1\r\n");
    EXPECT_STREQ(r.rscName, "GPP0");
    EXPECT_EQ(r.freq, 200u);
    EXPECT_EQ(r.rscCount, 1u);
    EXPECT_EQ(r.ExeCyc[0], 5000u);
    EXPECT_TRUE(r.Exable[0]);
    EXPECT_FALSE(r.Exable[1]);

    r = read_rsc("@GPP0 {\n#price\n  0  0  200\n}\n");
    EXPECT_EQ(r.rscCount, 0u);
    for (bool e : r.Exable)
        EXPECT_FALSE(e);
}

// A price line that an open table also meets is read as the price line, and
// its text from the third field on as a type row.
TEST(ScanRSC, PriceLineInsideTable)
{
    const rsc_DB_type r = read_rsc("@GPP0 {\n# type\n#price\n  0  0  200  1000  12  1\n}\n");
    EXPECT_EQ(r.freq, 200u);
    EXPECT_EQ(r.rscCount, 1u);
    EXPECT_EQ(r.ExeCyc[0], 60u);  // fields 200 1000 12 1: figure 12
    EXPECT_EQ(r.DynPwr[0], 1u);
}

// 100 rows are accepted, the 101st ends the run with the overflow text and
// a line naming the file, the line and the limit.
TEST(ScanRSC, HundredRows)
{
    std::string rows;
    for (int i = 0; i < 100; ++i)
        rows += "  0  0  1000  12  1\n";
    const rsc_DB_type r = read_rsc(price("GPP0") + rows + "}\n");
    EXPECT_EQ(r.rscCount, 100u);
    EXPECT_TRUE(r.Exable[99]);
    TempDir dir;
    ChildResult c = rsc_child(dir, price("GPP0") + rows + "  0  0  1000  12  1\n}\n");
    EXPECT_EQ(c.exit_code, 1);
    // the text named neither the file nor the line
    EXPECT_EQ(c.out, "Aborting!! Array overflow.\n" +
                         rsc_error(dir, 105, "a type table holds at most 100 rows.").substr(1));
}

// Every resource-file error, exit status 1.
TEST(ScanRSC, Errors)
{
    const std::string UNKNOWN = "Unknow resource type. The resource parser cannot procced!! Aborting!!\n";
    const std::string NO_ROW = "a row begins with a blank and its fields are separated by blanks, not tabs; "
                               "any other line begins with \"#\", \"@\" or \"}\".";
    const std::string NO_TABLE = "this data line is not read: the file has no table (a comment line that "
                                 "contains \"type\", in lower case, starts it).";
    const std::string RANGE = ") is not a decimal integer from -2147483648 to 2147483647.";
    struct Case {
        const char* what;
        std::string text;
        uint32_t line;
        std::string out;
        std::string head = {};  // a text of its own before the line naming the file
    } cases[] = {
        // the text named no file
        { "lower-case name", price("gpp0") + "  0  0  1000  12  1\n", 5,
          "the resource name \"gpp0\" contains none of GPP, ASIC and FPGA, which choose the row layout.",
          UNKNOWN },
        { "table before name", "#price\n  0  0  200\n# type\n  0  0  1000  12  1\n@GPP0 {\n", 4,
          "the resource name \"\" contains none of GPP, ASIC and FPGA, which choose the row layout.", UNKNOWN },
        { "type comment before a 3-field price line",
          "@GPP0 {\n# type\n#price\n  0  0  200\n", 4, "a type row of GPP0 needs 4 fields." },
        { "GPP row of 3 fields", price("GPP0") + "  0  0  1000\n", 5, "a type row of GPP0 needs 4 fields." },
        { "ASIC row of 2 fields", price("ASIC0") + "  0  1000\n", 5, "a type row of ASIC0 needs 3 fields." },
        { "price line of 2 fields", "@GPP0 {\n#price\n  0  0\n", 3, "the price line has no field 3." },
        { "frequency 0", price("GPP0", "0"), 3, "a processor frequency of 0 is not allowed." },
        // not read as its two's complement, which would make every task almost free
        { "negative frequency", price("GPP0", "-200"), 3, "a processor frequency of -200 is not allowed." },
        // -1000 at 1000 MHz was stored as 4294966296 cycles and the run completed
        { "negative execution figure", price("GPP0", "1000") + "  0  0  1000  12  1\n  1  0  -1000  12  1\n", 6,
          "an execution figure of -1000 is not allowed." },
        { "negative execution figure, ASIC", price("ASIC0") + "  0  -1  12  1\n", 5,
          "an execution figure of -1 is not allowed." },
        { "negative power", price("GPP0") + "  0  0  1000  -5  1\n", 5, "a dynamic power of -5 is not allowed." },
        { "no price line", "@GPP0 {\n# type\n  0  0  1000  12  1\n", 3,
          "a type row needs a price line with the frequency before it." },
        { "decimal point", price("GPP0") + "  0  0  2.5  12  1\n", 5, "field 3 of the type row (2.5" + RANGE },
        { "beyond 32 bits", price("GPP0") + "  0  0  12  4294967296  1\n", 5,
          "field 4 of the type row (4294967296" + RANGE },
        // it fits in 32 bits: the text said it did not
        { "beyond the signed 32-bit range", price("GPP0") + "  0  0  12  2147483648  1\n", 5,
          "field 4 of the type row (2147483648" + RANGE },
        { "below the signed 32-bit range", price("GPP0") + "  0  0  12  -2147483649  1\n", 5,
          "field 4 of the type row (-2147483649" + RANGE },
        // the rows were dropped without a word, and the type ran no task
        { "no type comment line", "@GPP0 {\n#price\n  0  0  200\n  0  0  1000  12  1\n}\n", 4, NO_TABLE },
        { "TYPE in capitals", "@GPP0 {\n#price\n  0  0  200\n# TYPE  version  exec  power\n"
                              "  0  0  1000  12  1\n  1  0  1000  12  1\n}\n", 5, NO_TABLE },
        { "data line before the price line, no table", "@GPP0 {\n  0  0  1000  12  1\n#price\n  0  0  200\n",
          2, NO_TABLE },
        // a lone CR ends a line: the file was one name line and was read
        // without rows; CR LF is one line end
        { "CR line ends", "@GPP0 {\r#price\r  0  0  0\r", 3, "a processor frequency of 0 is not allowed." },
        { "CR LF line ends", "@GPP0 {\r\n#price\r\n\r\n  0  0  0\r\n", 4,
          "a processor frequency of 0 is not allowed." },
        { "execution time beyond 32 bits", price("GPP0", "1") + "  0  0  2147483647  1  1\n", 5,
          "the execution time of the type row does not fit in 32 bits." },
        { "name of 50 chars", "@" + std::string(50, 'G') + " {\n", 1,
          "the resource name " + std::string(50, 'G') + " is longer than 49 characters." },
        // flush left or tab-indented rows were read from their first blank on
        // (shifted) or, without a blank, dropped
        { "flush-left row, one blank", price("GPP0") + "  0  0  1000  12  1\n1 0 2500 20 1\n", 6, NO_ROW },
        { "flush-left row, two blanks", price("GPP0") + "1  0  2500  20  1\n", 5, NO_ROW },
        { "tab-indented row", price("GPP0") + "\t1  0  2500  20  1\n", 5, NO_ROW },
        { "tab-separated row", price("GPP0") + "\t1\t0\t2500\t20\t1\n", 5, NO_ROW },
        // a tab after the first field joined two fields: the figure came from
        // the power field and the type could not run
        { "tab inside a row", price("GPP0") + "  1\t0  2500  20  1\n", 5, NO_ROW },
        { "tab before the last field, blanks after it", price("GPP0") + "  1  0  2500  20\t1 \n", 5, NO_ROW },
        { "flush-left line before the table", "@GPP0 {\nprice\n", 2, NO_ROW },
        { "byte 3 at the start of a line", price("GPP0") + "\x03\n", 5, NO_ROW },
        // only a whole byte-order mark is skipped
        { "part of a byte-order mark", "\xEF\xBB@GPP0 {\n", 1, NO_ROW },
        // one character after the blank was no row and was dropped
        { "row of one character", price("GPP0") + " 5\n", 5, "a type row of GPP0 needs 4 fields." },
    };
    for (const Case& c : cases) {
        TempDir dir;
        ChildResult r = rsc_child(dir, c.text);
        EXPECT_EQ(r.exit_code, 1) << c.what;
        const std::string where = rsc_error(dir, c.line, c.out);
        EXPECT_EQ(r.out, c.head.empty() ? where : c.head + where.substr(1)) << c.what;
    }
}

// CR, LF and CR LF each end a line, a byte-order mark at the start is
// skipped and blanks and tabs at the end of a line are ignored: each form
// reads the worked example, and an error after it names the same line.
TEST(ScanRSC, LineEndVariants)
{
    for (const auto& [form, variant] : line_end_variants(GPP_EXAMPLE)) {
        const rsc_DB_type r = read_rsc(variant);
        EXPECT_STREQ(r.rscName, "GPP0") << form;
        EXPECT_EQ(r.freq, 200u) << form;
        EXPECT_EQ(r.rscCount, 3u) << form;
        EXPECT_EQ(r.ExeCyc[1], 12500u) << form;
        EXPECT_EQ(r.DynPwr[2], 8u) << form;
        EXPECT_TRUE(r.Exable[1]) << form;
        EXPECT_FALSE(r.Exable[2]) << form;

        // the same lines before the end line, and a row of three fields
        const std::string rows = variant.substr(0, variant.rfind('}'));
        TempDir dir;
        ChildResult c = rsc_child(dir, rows + "  3  0  400\n");
        EXPECT_EQ(c.exit_code, 1) << form;
        EXPECT_EQ(c.out, rsc_error(dir, 9, "a type row of GPP0 needs 4 fields.")) << form;
    }
}

// Unlike the configuration and task-graph readers, these readers do not end
// a file at a byte of value 3: in a comment it is text like any other, and
// the rows after it are read.
TEST(ScanRSC, ByteThreeDoesNotEndTheFile)
{
    const rsc_DB_type r = read_rsc(price("GPP0") + "#\x03\n  0  0  1000  12  1\n}\n");
    EXPECT_EQ(r.rscCount, 1u);
    EXPECT_EQ(r.ExeCyc[0], 5000u);
    TempDir dir;
    dir.write("c.cmm", "# type\n#\x03\n  0  4\n");
    scanCMM reader;
    reader.openfile(dir.file("c.cmm").c_str());
    EXPECT_EQ(reader.getDataDB(0).cmmCount, 1u);
    EXPECT_EQ(reader.getDataDB(0).cmmCyc[0], 4u);
}

// Missing file; the index of getTaskDB is checked against the files read.
TEST(ScanRSC, MissingFileAndIndex)
{
    ChildResult r = run_child([] {
        scanRSC reader;
        reader.openfile("missing.rsc");
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Parser Error: couldn't open missing.rsc for reading.\n");

    r = run_child([] {
        TempDir dir;
        dir.write("a.rsc", GPP_EXAMPLE);
        dir.write("b.rsc", "@ASIC1 {\n");
        scanRSC reader;
        reader.openfile(dir.file("a.rsc").c_str());
        reader.openfile(dir.file("b.rsc").c_str());
        std::cout << reader.getRscDBCount() << reader.getTaskDB(0).rscName
                  << reader.getTaskDB(1).rscName << reader.getTaskDB(1).rscID;
        reader.getTaskDB(2);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "2GPP0ASIC11\n*** FATAL ERROR in tg_parser::get_DB() : Index out of range.\n");
}

// A directory opens but cannot be read: each reader reports it as a file it
// cannot open instead of reading an empty record.
TEST(ScanRSC, DirectoryCannotBeOpened)
{
    TempDir dir;
    ChildResult r = run_child([&] {
        scanRSC reader;
        reader.openfile(dir.path().c_str());
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Parser Error: couldn't open " + dir.path() + " for reading.\n");
    r = run_child([&] {
        scanCMM reader;
        reader.openfile(dir.path().c_str());
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "\n*** Parser Error: couldn't open " + dir.path() + " for reading.\n");
}

// The communication example: the second field of each row after "type";
// lines of blanks and tabs only and lines after "}" are no rows.
TEST(ScanCMM, WorkedExample)
{
    TempDir dir;
    dir.write("c.cmm", "@COMM {\n  5  5\n# type  words\n  0  4\r\n \t\n  1  16\n\t \n}\n  2  8\n0 8\n");
    scanCMM reader;
    reader.openfile(dir.file("c.cmm").c_str());
    const cmm_DB_type c = reader.getDataDB(0);
    EXPECT_EQ(c.cmmID, 0u);
    EXPECT_EQ(c.cmmCount, 2u);
    EXPECT_EQ(c.cmmCyc[0], 4u);
    EXPECT_EQ(c.cmmCyc[1], 16u);
    EXPECT_EQ(c.cmmCyc[2], 0u);
}

// The communication example in every line-end form of the resource reader.
TEST(ScanCMM, LineEndVariants)
{
    const std::string text = "@COMM {\n# type  words\n  0  4\n\n  1  16\n}\n";
    for (const auto& [form, variant] : line_end_variants(text)) {
        TempDir dir;
        dir.write("c.cmm", variant);
        scanCMM reader;
        reader.openfile(dir.file("c.cmm").c_str());
        const cmm_DB_type c = reader.getDataDB(0);
        EXPECT_EQ(c.cmmCount, 2u) << form;
        EXPECT_EQ(c.cmmCyc[0], 4u) << form;
        EXPECT_EQ(c.cmmCyc[1], 16u) << form;

        const std::string rows = variant.substr(0, variant.rfind('}'));
        ChildResult r = run_child([&] {
            dir.write("bad.cmm", rows + "  2  -1\n");
            scanCMM bad;
            bad.openfile(dir.file("bad.cmm").c_str());
        });
        EXPECT_EQ(r.exit_code, 1) << form;
        EXPECT_EQ(r.out, "\n*** Parser Error: " + dir.file("bad.cmm") +
                             ", line 6: a word count of -1 is not allowed.\n") << form;
    }
}

// Communication errors: the 101st row, a row of one field, a number out of
// range, rows without a table, rows that do not begin with a blank, a
// missing file, an index beyond the files read; exit status 1.
TEST(ScanCMM, Errors)
{
    std::string rows;
    for (int i = 0; i < 100; ++i)
        rows += "  0  4\n";
    // reads "@COMM {", "# type" and then the given lines
    const auto cmm = [](std::string lines) {
        return [lines](const TempDir& d) {
            d.write("c.cmm", "@COMM {\n# type\n" + lines + "}\n");
            scanCMM reader;
            reader.openfile(d.file("c.cmm").c_str());
        };
    };
    const std::string NO_TABLE = "this data line is not read: the file has no table (a comment line that "
                                 "contains \"type\", in lower case, starts it).\n";
    const auto no_row = [](int line) {
        return "\n*** Parser Error: DIR/c.cmm, line " + std::to_string(line) +
               ": a row begins with a blank and its fields are separated by blanks, not tabs; any "
               "other line begins with \"#\", \"@\" or \"}\".\n";
    };
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> body;
        std::string out;
    } cases[] = {
        { "101 rows",
          [&](const TempDir& d) {
              d.write("c.cmm", "# type\n" + rows + "  0  4\n");
              scanCMM reader;
              reader.openfile(d.file("c.cmm").c_str());
          },
          // the text named neither the file nor the line
          "\tAborting!! Array overflow.\n*** Parser Error: DIR/c.cmm, line 102: a communication table holds at "
          "most 100 rows.\n" },
        { "one field",
          [](const TempDir& d) {
              d.write("c.cmm", "# type\n  0\n");
              scanCMM reader;
              reader.openfile(d.file("c.cmm").c_str());
          },
          "\n*** Parser Error: DIR/c.cmm, line 2: the communication row has no field 2.\n" },
        // not read as its two's complement, a transfer of about 4 billion words
        { "negative word count",
          [](const TempDir& d) {
              d.write("c.cmm", "# type\n  0  4\n  1  -5\n");
              scanCMM reader;
              reader.openfile(d.file("c.cmm").c_str());
          },
          "\n*** Parser Error: DIR/c.cmm, line 3: a word count of -5 is not allowed.\n" },
        // it fits in 32 bits: the text said it did not
        { "beyond the signed 32-bit range", cmm("  0  2147483648\n"),
          "\n*** Parser Error: DIR/c.cmm, line 3: field 2 of the communication row (2147483648) is not a "
          "decimal integer from -2147483648 to 2147483647.\n" },
        // the rows were dropped without a word: a zero-size transfer blamed
        // the task graph
        { "no type comment line",
          [](const TempDir& d) {
              d.write("c.cmm", "@COMM {\n  0  4\n  1  16\n}\n");
              scanCMM reader;
              reader.openfile(d.file("c.cmm").c_str());
          },
          "\n*** Parser Error: DIR/c.cmm, line 2: " + NO_TABLE },
        { "TYPE in capitals",
          [](const TempDir& d) {
              d.write("c.cmm", "@COMM {\n# TYPE  WORDS\n\n  0  4\n}\n");
              scanCMM reader;
              reader.openfile(d.file("c.cmm").c_str());
          },
          "\n*** Parser Error: DIR/c.cmm, line 4: " + NO_TABLE },
        // a lone CR ends a line: the file had no rows; CR LF is one line end
        { "CR line ends",
          [](const TempDir& d) {
              d.write("c.cmm", "@COMM {\r# type\r  0  4\r  1  -4\r}\r");
              scanCMM reader;
              reader.openfile(d.file("c.cmm").c_str());
          },
          "\n*** Parser Error: DIR/c.cmm, line 4: a word count of -4 is not allowed.\n" },
        { "CR LF line ends",
          [](const TempDir& d) {
              d.write("c.cmm", "@COMM {\r\n# type\r\n  0  4\r\n  1  -4\r\n}\r\n");
              scanCMM reader;
              reader.openfile(d.file("c.cmm").c_str());
          },
          "\n*** Parser Error: DIR/c.cmm, line 4: a word count of -4 is not allowed.\n" },
        // "0 4" was dropped and every later row moved up one edge type
        { "flush-left row, one blank", cmm("0 4\n  1  16\n"), no_row(3) },
        { "flush-left row, two blanks", cmm("0  4\n"), no_row(3) },
        { "tab-indented row", cmm("\t0  4\n"), no_row(3) },
        { "tab-separated row", cmm("\t0\t4\n"), no_row(3) },
        { "tab inside a row", cmm("  0\t4\n"), no_row(3) },
        { "tab inside a row, tab after it", cmm("  0\t4\t\n"), no_row(3) },
        // one character after the blank was no row and was dropped
        { "row of one character", cmm(" 5\n  1  16\n"),
          "\n*** Parser Error: DIR/c.cmm, line 3: the communication row has no field 2.\n" },
        { "missing file",
          [](const TempDir&) {
              scanCMM reader;
              reader.openfile("missing.cmm");
          },
          "\n*** Parser Error: couldn't open missing.cmm for reading.\n" },
        { "index 1 of one file",
          [&](const TempDir& d) {
              d.write("c.cmm", "# type\n" + rows);
              scanCMM reader;
              reader.openfile(d.file("c.cmm").c_str());
              std::cout << reader.getDataDB(0).cmmCount;
              reader.getDataDB(1);
          },
          "100\n*** FATAL ERROR in CMM parser::getDataDB() : Index out of range.\n" },
    };
    for (const Case& c : cases) {
        TempDir dir;
        ChildResult r = run_child([&] { c.body(dir); });
        std::string expected = c.out;
        const size_t at = expected.find("DIR");
        if (at != std::string::npos)
            expected.replace(at, 3, dir.path());
        EXPECT_EQ(r.exit_code, 1) << c.what;
        EXPECT_EQ(r.out, expected) << c.what;
    }
}
