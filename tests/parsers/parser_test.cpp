// Configuration file reader: constants, MODULE and APPLICATION blocks, the
// address-range check and the queries.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "parsers/line_end_variants.h"
#include "parsers/parser.h"
#include "support/child_run.h"

namespace {

// Captures what the reader writes to standard output.
class CoutCapture {
public:
    CoutCapture() : old_(std::cout.rdbuf(buf_.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(old_); }
    std::string text() const { return buf_.str(); }

private:
    std::ostringstream buf_;
    std::streambuf* old_;
};

struct Scan {
    bool failed;
    std::string out;
};

Scan scan(parser& p, const TempDir& dir, const std::string& text, bool postcheck = true)
{
    dir.write("arch.prt", text);
    CoutCapture capture;
    const bool failed = p.scan_file(dir.file("arch.prt").c_str(), postcheck);
    return { failed, capture.text() };
}

std::string closing(const TempDir& dir)
{
    return "\nPlease correct the task graph partition file: " + dir.file("arch.prt") +
           " and run the simulation again.\n";
}

const module_type* entry(const module_block_type* block, const char* name)
{
    if (!block)
        return nullptr;
    for (const module_type& e : *block)
        if (std::string(e.name) == name)
            return &e;
    return nullptr;
}

} // namespace

// The constants example: quoted names keep their case, booleans give 1/0, the
// equal sign may stand on the next line, names are stored upper-cased.
TEST(ParserConstants, WorkedExample)
{
    TempDir dir;
    parser p(2, 1);
    Scan s = scan(p, dir,
                  "#output files\n"
                  "pe_logfile = \"logs/pe.log\"\n"
                  "result_file = \"result.txt\"     #a quoted name\n"
                  "pe_screen_dump = yes\n"
                  "app_screen_dump = 0\n"
                  "single_app_cycle\n"
                  "   = TRUE\n");
    ASSERT_FALSE(s.failed) << s.out;
    EXPECT_EQ(s.out, "");
    const_type c{};
    ASSERT_TRUE(p.get_constant("pe_logfile", c));
    EXPECT_STREQ(c.name, "PE_LOGFILE");
    EXPECT_STREQ(c.str_arg, "logs/pe.log");
    EXPECT_EQ(c.val_arg, 0u);
    ASSERT_TRUE(p.get_constant("Result_File", c));
    EXPECT_STREQ(c.str_arg, "result.txt");
    ASSERT_TRUE(p.get_constant("PE_SCREEN_DUMP", c));
    EXPECT_EQ(c.val_arg, 1u);
    EXPECT_STREQ(c.str_arg, "");
    ASSERT_TRUE(p.get_constant("app_screen_dump", c));
    EXPECT_EQ(c.val_arg, 0u);
    ASSERT_TRUE(p.get_constant("single_app_cycle", c));
    EXPECT_EQ(c.val_arg, 1u);
}

// Values of well-formed constants: leading zeros never count, hexadecimal
// takes 8 significant digits, booleans any case, 12ab is not reached here;
// a byte-order mark before the first declaration and blanks and tabs at the
// end of a line are skipped.
TEST(ParserConstants, ValueTable)
{
    struct Case {
        const char* text;
        uint32_t value;
    } cases[] = {
        { "v = 0x1F", 31 },         { "v = 0000000099", 99 },
        { "v = 0x0000FFFF0000", 4294901760u }, { "v = 0", 0 },
        { "v = 0x0", 0 },           { "v = 000", 0 },
        { "v = 12345678", 12345678 }, { "v = 0xFFFFFFFF", 0xFFFFFFFFu },
        { "v = yes", 1 },           { "v = Yes", 1 },
        { "v = TRUE", 1 },          { "v = no", 0 },
        { "v = false", 0 },         { "v = 1", 1 },
        { "v=7", 7 },               { "v\n\n  = 9\n", 9 },
        { "v = 5", 5 },             { "v = 5\r\n", 5 },
        { "\xEF\xBB\xBFv = 6", 6 },  { "v = 6 \t\nw = 1 \t", 6 },
        { "v = 3 w = 4", 3 },
        // a byte of value 3 ends the file: 1234 is not read, nor the "!!" that
        // would fail the reading
        { "v = 12\x03" "34 !!", 12 },
    };
    for (const Case& c : cases) {
        TempDir dir;
        parser p(2, 1);
        Scan s = scan(p, dir, c.text);
        ASSERT_FALSE(s.failed) << c.text << s.out;
        const_type k{};
        ASSERT_TRUE(p.get_constant("v", k)) << c.text;
        EXPECT_EQ(k.val_arg, c.value) << c.text;
    }
}

// Names: a colon is allowed; a duplicate in another case is stored twice and
// the first wins; an unknown name leaves the record untouched; two
// declarations may share one line; CR LF reads like LF.
TEST(ParserConstants, Names)
{
    TempDir dir;
    parser p(2, 1);
    Scan s = scan(p, dir, "A:B = 1\r\nname = \"first\"\r\nNAME = \"second\" x = \"y\"\r\n");
    ASSERT_FALSE(s.failed) << s.out;
    const_type k{};
    ASSERT_TRUE(p.get_constant("a:b", k));
    EXPECT_EQ(k.val_arg, 1u);
    ASSERT_TRUE(p.get_constant("name", k));
    EXPECT_STREQ(k.str_arg, "first");
    ASSERT_TRUE(p.get_constant("x", k));
    EXPECT_STREQ(k.str_arg, "y");
    const_type untouched{};
    untouched.val_arg = 77;
    EXPECT_FALSE(p.get_constant("missing", untouched));
    EXPECT_EQ(untouched.val_arg, 77u);
}

// Empty files, comments only, and no final newline are read without error.
TEST(ParserConstants, EmptyAndCommentOnlyFiles)
{
    for (const char* text : { "", "# only a comment", "\n\n# c\n   \t\n", "x = 1" }) {
        TempDir dir;
        parser p(2, 1);
        Scan s = scan(p, dir, text);
        EXPECT_FALSE(s.failed) << text;
        EXPECT_EQ(s.out, "") << text;
    }
}

// Limits of quoted names: 49 characters fit a constant's value, 50 do not.
TEST(ParserConstants, QuotedNameLimit)
{
    const std::string n49(49, 'a');
    TempDir dir;
    parser p(2, 1);
    Scan s = scan(p, dir, "v = \"" + n49 + "\"");
    ASSERT_FALSE(s.failed) << s.out;
    const_type k{};
    ASSERT_TRUE(p.get_constant("v", k));
    EXPECT_EQ(std::string(k.str_arg), n49);
}

namespace {

const char* const LONG_NAME =
    "):" " Illegal name declaration." " Usage: \"<name>\". Valid chars for"
    " <name> is letters, digits, underscore, dot, slash and"
    " back-slash. Also, <name> must not exceed 50 chars.";
const char* const SHORT_NAME = "):" " Illegal name declaration." " Usage: \"<name>\".";
const char* const CONST_NAME =
    "):" " Illegal constant name declaration. Valid chars for"
    " <name> is letters, digits, underscore, dot, slash and"
    " back-slash. Also, <name> must not exceed 50 chars.";
const char* const BOOLEAN = "): Illegal boolean declaration. Usage [0|NO|FALSE] | [1|YES|TRUE].";

struct ErrorCase {
    const char* what;
    std::string text;
    uint32_t line;
    std::string message;  // after the line number; empty: no text of its own
};

void check_errors(const std::vector<ErrorCase>& cases)
{
    for (const ErrorCase& c : cases) {
        TempDir dir;
        parser p(2, 1);
        Scan s = scan(p, dir, c.text);
        EXPECT_TRUE(s.failed) << c.what;
        const std::string head =
            c.message.empty() ? "" : "\n*** Parsing ERROR(" + std::to_string(c.line) + c.message;
        EXPECT_EQ(s.out, head + closing(dir)) << c.what;
    }
}

} // namespace

// Every top-level error text with its line number, followed by the closing
// message naming the file.
TEST(ParserErrors, TopLevel)
{
    check_errors({
        { "digit first", "1abc = 5", 1, "): Unknown char found (1)." },
        { "semicolon", "a = 1\n;", 2, "): Unknown char found (;)." },
        { "no equal sign", "a 5", 1, "): Expecting equal sign '='." },
        { "9 digits", "a = 123456789", 1, "): Value out of range." },
        { "9 hex digits", "a = 0x123456789", 1, "): Value out of range." },
        { "maybe", "a = maybe", 1, BOOLEAN },
        { "unquoted word", "a = my_file", 1, BOOLEAN },
        { "dash in name", "a = \"my-file\"", 1, LONG_NAME },
        { "blank in name", "a = \"my file\"", 1, LONG_NAME },
        { "empty quotes", "a = \"\"", 1, LONG_NAME },
        { "unclosed", "a = \"abc", 1, LONG_NAME },
        { "50 chars", "a = \"" + std::string(50, 'b') + "\"", 1, LONG_NAME },
        { "value on next line", "a =\n\"x\"", 1, SHORT_NAME },
        // the error names the line of the name, not the one the search for
        // the equal sign ended on
        { "12ab: ab lacks its equal sign", "a = 12ab\n", 1, "): Expecting equal sign '='." },
        { "a word alone on its line", "bogus\n\n# c\nMODULE {\n", 1,
          "): Expecting equal sign '='." },
        // 0x alone was read as 0
        { "0x without a digit", "a = 0x\n", 1, "): Hexadecimal digits must follow 0x." },
        { "0x before a letter that is no hex digit", "a = 0xg", 1,
          "): Hexadecimal digits must follow 0x." },
        // a lone CR ends a line (the ";" was on line 1); CR LF is one line end
        { "CR line ends", "a = 1\rb = 2\r\r;", 4, "): Unknown char found (;)." },
        { "CR LF line ends", "a = 1\r\nb = 2\r\n\r\n;", 4, "): Unknown char found (;)." },
        // only a whole byte-order mark is skipped
        { "part of a byte-order mark", "\xEF\xBB" "a = 1", 1, "): Unknown char found (\xEF)." },
        { "constant name of 50 chars", std::string(50, 'n') + " = 1", 1,
          "): Illegal constant name declaration. A constant name must not exceed 49 chars." },
    });
}

// A constant name of 49 characters is still accepted.
TEST(ParserConstants, NameOf49Characters)
{
    TempDir dir;
    parser p(2, 1);
    const std::string n(49, 'N');
    Scan s = scan(p, dir, n + " = 3");
    ASSERT_FALSE(s.failed) << s.out;
    const_type k{};
    ASSERT_TRUE(p.get_constant(n.c_str(), k));
    EXPECT_EQ(k.val_arg, 3u);
}

// A file that cannot be opened prints only the open message.
TEST(ParserErrors, CannotOpen)
{
    parser p(2, 1);
    CoutCapture capture;
    EXPECT_TRUE(p.scan_file("/nonexistent/arch.prt", true));
    EXPECT_EQ(capture.text(), "\n** Cannot open configuration file: /nonexistent/arch.prt.\n");
}

// A directory opens but cannot be read: it is reported as a file that
// cannot be opened, not read as an empty configuration.
TEST(ParserErrors, DirectoryCannotBeOpened)
{
    TempDir dir;
    parser p(2, 1);
    CoutCapture capture;
    EXPECT_TRUE(p.scan_file(dir.path().c_str(), true));
    EXPECT_EQ(capture.text(), "\n** Cannot open configuration file: " + dir.path() + ".\n");
}

// The blocks example: seven entries per element, the topology block, and the
// APPLICATION record with its task lines and edge cells.
TEST(ParserBlocks, WorkedExample)
{
    TempDir dir;
    parser p(2, 1);
    Scan s = scan(p, dir,
                  "MODULE {\n  peID = 0\n  address = 0x000000 : 0x0FFFFF\n  processor = 0\n"
                  "  synchronizer = 0\n  resource_allocator = 0\n  scheduler = 1\n  monitor = yes\n}\n"
                  "MODULE {\n  peID = 1\n  address = 0x100000 : 0x1FFFFF\n  processor = 1\n"
                  "  synchronizer = 0\n  resource_allocator = 0\n  scheduler = 0\n  monitor = no\n}\n"
                  "MODULE {\n  soc_comm_topology = 0\n  soc_allocator = 1, 2\n}\n"
                  "APPLICATION {\n  NAME: \"mp3\"\n  TASK: 1, 0\n  TASK: 2, 1\n"
                  "  EDGE: 1 --> (WRITE, 4) --> 2\n}\n");
    ASSERT_FALSE(s.failed) << s.out;

    const module_block_type* pe0 = p.module_search("peID", 0);
    ASSERT_NE(pe0, nullptr);
    EXPECT_EQ(pe0->size(), 7u);
    EXPECT_EQ(entry(pe0, "address")->arg[0], 0u);
    EXPECT_EQ(entry(pe0, "address")->arg[1], 0x0FFFFFu);
    EXPECT_EQ(entry(pe0, "scheduler")->arg[0], 1u);
    EXPECT_EQ(entry(pe0, "monitor")->arg[0], 1u);
    const module_block_type* pe1 = p.module_search("peID", 1);
    ASSERT_NE(pe1, nullptr);
    EXPECT_EQ(entry(pe1, "monitor")->arg[0], 0u);
    EXPECT_EQ(entry(pe1, "processor")->arg[0], 1u);
    const module_block_type* topo = p.module_search("soc_comm_topology", 0);
    ASSERT_NE(topo, nullptr);
    EXPECT_EQ(entry(topo, "soc_allocator")->arg[0], 1u);
    EXPECT_EQ(entry(topo, "soc_allocator")->arg[1], 2u);
    EXPECT_EQ(p.module_search("peID", 7), nullptr);
    EXPECT_EQ(p.module_search("PEID", 0), nullptr);  // keys keep their case

    uint32_t lo = 1, hi = 1;
    ASSERT_TRUE(p.get_address(1, lo, hi));
    EXPECT_EQ(lo, 0x100000u);
    EXPECT_EQ(hi, 0x1FFFFFu);
    EXPECT_FALSE(p.get_address(5, lo, hi));

    ASSERT_EQ(p.get_app_DB_size(), 1u);
    const application_DB_type& app = p.get_app_DB(0);
    EXPECT_STREQ(app.name, "mp3");
    EXPECT_EQ(app.maxID, 2u);
    ASSERT_EQ(app.task.size(), 2u);
    EXPECT_EQ(app.task[0].arg[0], 1u);
    EXPECT_EQ(app.task[0].arg[1], 0u);
    EXPECT_EQ(app.task[1].arg[0], 2u);
    EXPECT_EQ(app.task[1].arg[1], 1u);
    EXPECT_EQ(app.dependency_DB[0][2][1], 1u);
    EXPECT_EQ(app.dependency_DB[1][2][1], 1u);
    EXPECT_EQ(app.dependency_DB[2][2][1], 4u);
    EXPECT_EQ(app.dependency_DB[0][1][2], 0u);
}

// Well-formed MODULE entries: both separators, a repeated position keeps the
// later value, a string and a number share a position, 20 values fit, a key
// alone makes an entry without values, a key's newline is dropped so the next
// line continues the entry.
TEST(ParserBlocks, ModuleEntries)
{
    std::string twenty = "many = 1";
    for (int i = 2; i <= 20; ++i)
        twenty += "," + std::to_string(i);
    TempDir dir;
    parser p(2, 1);
    Scan s = scan(p, dir,
                  "MODULE {\n peID = 3\n a = 0x0 : 0xFFFF\n b = 0x0,0xFFFF\n c = 1 2\n"
                  " d = 5 \"str\"\n " + twenty + "\n alone \n e\n= 8\n f = \"s\":7 # c\n"
                  "\tg\t=\ttrue}\n"
                  "MODULE { soc_comm_topology }\n");
    ASSERT_FALSE(s.failed) << s.out;
    const module_block_type* b = p.module_search("peID", 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(entry(b, "a")->arg[1], 0xFFFFu);
    EXPECT_EQ(entry(b, "b")->arg[1], 0xFFFFu);
    EXPECT_EQ(entry(b, "c")->arg[0], 2u);
    EXPECT_EQ(entry(b, "c")->arg[1], 0u);
    EXPECT_EQ(entry(b, "d")->arg[0], 5u);
    EXPECT_STREQ(entry(b, "d")->str_arg[0], "str");
    EXPECT_EQ(entry(b, "many")->arg[19], 20u);
    ASSERT_NE(entry(b, "alone"), nullptr);
    EXPECT_EQ(entry(b, "alone")->arg[0], 0u);
    EXPECT_EQ(entry(b, "e")->arg[0], 8u);
    EXPECT_STREQ(entry(b, "f")->str_arg[0], "s");
    EXPECT_EQ(entry(b, "f")->arg[1], 7u);
    EXPECT_EQ(entry(b, "g")->arg[0], 1u);
    // a topology entry without a value has slot 0 = 0
    EXPECT_NE(p.module_search("soc_comm_topology", 0), nullptr);
}

// A key's dropped newline is not counted: the error on the following line
// reports one line less.
TEST(ParserErrors, KeyNewlineNotCounted)
{
    check_errors({ { "key newline", "MODULE {\n e\n= 8\n x = ;\n}", 3,
                     "): Unknown char found (;)." } });
}

// Every MODULE block error text with its line number.
TEST(ParserErrors, ModuleBlock)
{
    std::string twentyone = "many = 1";
    for (int i = 2; i <= 21; ++i)
        twentyone += "," + std::to_string(i);
    const char* NAME_EXPECTED = "): Expecting name declaration before value or string.";
    check_errors({
        { "key against equal sign", "MODULE {\n address=0:7\n}", 2, NAME_EXPECTED },
        { "value without equal sign", "MODULE {\n key 5\n}", 2, NAME_EXPECTED },
        { "string before equal sign", "MODULE {\n key \"s\" = 1\n}", 2, NAME_EXPECTED },
        { "value without key", "MODULE {\n a = 1\n 5\n}", 3, NAME_EXPECTED },
        { "string without key", "MODULE {\n a = 1\n \"s\"\n}", 3, NAME_EXPECTED },
        { "comma before newline", "MODULE {\n key = 1,\n}", 2, "): Comma not allowed before newline." },
        { "equal sign before newline", "MODULE {\n key =\n}", 2, "): Comma not allowed before newline." },
        { "equal sign before brace", "MODULE {\n key = }", 2, "): Comma not allowed before newline." },
        { "equal sign before newline, later line", "MODULE {\n a = 1\n key =\n}", 3,
          "): Comma not allowed before newline." },
        { "comma after equal sign", "MODULE {\n key = ,1\n}", 2, "): Illegal comma usage." },
        { "comma after equal sign, later line", "MODULE {\n a = 1\n key = ,1\n}", 3,
          "): Illegal comma usage." },
        { "double comma", "MODULE {\n key = 1,,2\n}", 2, "): Illegal comma usage." },
        { "second equal sign", "MODULE {\n key = 1 = 2\n}", 2, "): Illegal usage of equal sign." },
        { "equal sign of a finished key line", "MODULE {\n key \n = 2\n}", 3,
          "): Illegal usage of equal sign." },
        { "semicolon", "MODULE {\n key = 1;\n}", 2, "): Unknown char found (;)." },
        { "21 values", "MODULE {\n " + twentyone + "\n}", 2,
          "): Too many values. An entry holds at most 20 values." },
        { "empty block", "MODULE {\n}", 2, "): Nothing has been defined." },
        { "empty block one line", "MODULE { }", 1, "): Nothing has been defined." },
        { "cut off by end of file", "MODULE {\n a = 1\n", 3, "): Expecting '}'. Found unknown char." },
        { "no opening brace", "MODULE\n a = 1\n}", 2, "): Expecting '{'. Found unknown char." },
        { "string of 20 chars", "MODULE {\n a = \"" + std::string(20, 's') + "\"\n}", 2, LONG_NAME },
        { "key of 50 chars", "MODULE {\n " + std::string(50, 'k') + " = 1\n}", 2, CONST_NAME },
        { "9 digits", "MODULE {\n a = 123456789\n}", 2, "): Value out of range." },
        // processor = 0x put the element on processor type 0
        { "0x without a digit", "MODULE {\n peID = 0\n processor = 0x\n}", 3,
          "): Hexadecimal digits must follow 0x." },
        { "bad boolean", "MODULE {\n a = maybe\n}", 2, BOOLEAN },
    });
}

// Well-formed APPLICATION lines: blanks around a TASK comma, an EDGE line
// without arrows, lower-case keywords, a repeated edge overwrites, RESOURCE
// lines kept, also with blanks and tabs at their end.
TEST(ParserBlocks, ApplicationLines)
{
    TempDir dir;
    parser p(2, 1);
    Scan s = scan(p, dir,
                  "APPLICATION {\n name: \"gsm.tg\"\n task: 3 , 1 # c\n TASK: 0x2,0\n"
                  " RESOURCE: 7 \t\n EDGE: 1(READ,9)2\n edge: 1 --> (response, 5) --> 2\n"
                  " EDGE: 74 >> (NULL , 0) -- 0\n}\n"
                  "APPLICATION {\n TASK: 1, 0\n}");
    ASSERT_FALSE(s.failed) << s.out;
    ASSERT_EQ(p.get_app_DB_size(), 2u);
    const application_DB_type& app = p.get_app_DB(0);
    EXPECT_STREQ(app.name, "gsm.tg");
    EXPECT_EQ(app.maxID, 3u);
    ASSERT_EQ(app.task.size(), 2u);
    EXPECT_EQ(app.task[0].arg[1], 1u);
    EXPECT_EQ(app.task[1].arg[0], 2u);
    ASSERT_EQ(app.resource.size(), 1u);
    EXPECT_EQ(app.resource[0].arg[0], 7u);
    EXPECT_EQ(app.dependency_DB[1][2][1], 3u);  // the second edge 1->2 overwrites READ
    EXPECT_EQ(app.dependency_DB[2][2][1], 5u);
    EXPECT_EQ(app.dependency_DB[0][0][74], 1u);
    // a block without NAME: keeps an empty name
    EXPECT_STREQ(p.get_app_DB(1).name, "");
}

// CR, LF and CR LF each end a line, a byte-order mark at the start is
// skipped and blanks and tabs at the end of a line are ignored: each form
// reads the same values, and a later error names the same line.
TEST(ParserBlocks, LineEndVariants)
{
    const std::string text = "# c\nresult_file = \"r.txt\"\npe_screen_dump = yes\n\n"
                             "MODULE {\n  peID = 1\n  address = 0x100000 : 0x1FFFFF\n}\n"
                             "APPLICATION {\n  NAME: \"fan\"\n  TASK: 1, 0\n  RESOURCE: 7\n"
                             "  EDGE: 1 --> (WRITE, 4) --> 2\n}\n";
    for (const auto& [form, variant] : line_end_variants(text)) {
        TempDir dir;
        parser p(2, 1);
        Scan s = scan(p, dir, variant);
        ASSERT_FALSE(s.failed) << form << s.out;
        const_type k{};
        ASSERT_TRUE(p.get_constant("result_file", k)) << form;
        EXPECT_STREQ(k.str_arg, "r.txt") << form;
        ASSERT_TRUE(p.get_constant("pe_screen_dump", k)) << form;
        EXPECT_EQ(k.val_arg, 1u) << form;
        const module_block_type* b = p.module_search("peID", 1);
        ASSERT_NE(b, nullptr) << form;
        EXPECT_EQ(b->size(), 2u) << form;
        EXPECT_EQ(entry(b, "address")->arg[1], 0x1FFFFFu) << form;
        ASSERT_EQ(p.get_app_DB_size(), 1u) << form;
        const application_DB_type& app = p.get_app_DB(0);
        EXPECT_STREQ(app.name, "fan") << form;
        ASSERT_EQ(app.task.size(), 1u) << form;
        EXPECT_EQ(app.task[0].arg[1], 0u) << form;
        ASSERT_EQ(app.resource.size(), 1u) << form;
        EXPECT_EQ(app.resource[0].arg[0], 7u) << form;
        EXPECT_EQ(app.dependency_DB[2][2][1], 4u) << form;

        parser q(2, 1);
        s = scan(q, dir, variant + ";");
        EXPECT_EQ(s.out, "\n*** Parsing ERROR(15): Unknown char found (;)." + closing(dir)) << form;
    }
}

// Every APPLICATION block error text with its line number.
TEST(ParserErrors, ApplicationBlock)
{
    const char* COMMA = "): Expecting comma. Found: ";
    const char* NUMBER = "): Expecting decimal or hex number. Found: ";
    const std::string head = "APPLICATION {\n NAME: \"a\"\n";
    check_errors({
        { "second name", head + " NAME: \"b\"\n}", 3,
          "): An application name (a) has already been defined." },
        { "one task value", head + " TASK: 1\n}", 3,
          "): Illegal task declaration. Number of arguments must be 2." },
        { "three task values", head + " TASK: 1, 2, 3\n}", 3,
          "): Illegal task declaration. Number of arguments must be 2." },
        // the line end was printed raw, the end of the file as byte 3
        { "empty task line", head + " TASK:\n}", 3, std::string(NUMBER) + "end of line" },
        { "task comma then newline", head + " TASK: 1,\n}", 3, std::string(NUMBER) + "end of line" },
        { "file ends after a task line", head + " TASK: 1, 0", 3, std::string(COMMA) + "end of file" },
        { "file ends after a resource line with a trailing blank", head + " RESOURCE: 1 ", 3,
          std::string(COMMA) + "end of file" },
        { "task 0x", head + " TASK: 0x, 1\n}", 3, "): Hexadecimal digits must follow 0x." },
        { "task semicolon", head + " TASK: 1 ; 2\n}", 3, std::string(COMMA) + ";" },
        { "task letter", head + " TASK: 1, x\n}", 3, std::string(NUMBER) + "x" },
        { "task 9 digits", head + " TASK: 123456789, 1\n}", 3, "): Value out of range." },
        { "resource blank before comma", head + " RESOURCE: 1 ,2\n}", 3, std::string(COMMA) + " " },
        { "resource tab before comma", head + " RESOURCE: 1\t,2\n}", 3, std::string(COMMA) + "\t" },
        { "resource blank before a comment", head + " RESOURCE: 1 # c\n}", 3, std::string(COMMA) + " " },
        { "two resource values", head + " RESOURCE: 1,2\n}", 3,
          "): Illegal resource requirement declaration. Number of arguments must be 1." },
        { "edge SEND", head + " EDGE: 1 --> (SEND, 4) --> 2\n}", 3, "" },
        { "edge no parenthesis", head + " EDGE: 1 --> WRITE, 4) --> 2\n}", 3, "): Expecting (." },
        { "edge no comma", head + " EDGE: 1 --> (WRITE 4) --> 2\n}", 3, std::string(COMMA) + "4" },
        { "edge no close", head + " EDGE: 1 --> (WRITE, 4 --> 2\n}", 3, "): Expecting ). Found: -" },
        { "edge no prec", head + " EDGE: x\n}", 3, std::string(NUMBER) + "x" },
        { "edge no size", head + " EDGE: 1 (WRITE, x) 2\n}", 3, std::string(NUMBER) + "x" },
        { "edge no succ", head + " EDGE: 1 (WRITE, 4) --> \n}", 3, std::string(NUMBER) + "end of line" },
        { "edge size 0x", head + " EDGE: 1 --> (WRITE, 0x) --> 2\n}", 3,
          "): Hexadecimal digits must follow 0x." },
        { "edge prec 75", head + " EDGE: 75 --> (WRITE, 4) --> 2\n}", 3, "): Value out of range." },
        { "edge succ 75", head + " EDGE: 1 --> (WRITE, 4) --> 75\n}", 3, "): Value out of range." },
        { "PRIORITY:", head + " PRIORITY: 1\n}", 3,
          "): Illegal declaration (P). Usage: [ task: | resource: | edge: ] .\n" },
        { "priority: in lower case names the upper-cased word", head + " priority: 1\n}", 3,
          "): Illegal declaration (P). Usage: [ task: | resource: | edge: ] .\n" },
        { "empty block", "APPLICATION {\n}", 2,
          "): Illegal declaration (}). Usage: [ task: | resource: | edge: ] .\n" },
        { "unexpected end", head, 3, "): Unexpected end of file." },
        { "name of 50 chars", "APPLICATION {\n NAME: \"" + std::string(50, 'm') + "\"\n}", 2,
          LONG_NAME },
    });
}

// The edge cell indices go up to 74; an EDGE with the SEND word prints no
// text of its own, only the closing message (covered above). Here: the
// address check's texts, which carry no line number.
TEST(ParserErrors, AddressCheck)
{
    auto pe = [](int id, const char* lo, const char* hi) {
        return std::string("MODULE {\n peID = ") + std::to_string(id) + "\n address = " + lo + " : " +
               hi + "\n}\n";
    };
    const std::string topo = "MODULE {\n soc_comm_topology = 0\n address = 0x0 : 0xFFFFFFFF\n}\n";
    struct Case {
        const char* what;
        std::string text;
        std::string out;
    } cases[] = {
        { "overlap", pe(0, "0x0", "0xFFFF") + pe(1, "0x8000", "0x1FFFF"),
          "\n*** Parsing ERROR: address overlap between PE#1 and PE#0." },
        { "later encloses earlier", pe(0, "0x100000", "0x1FFFFF") + pe(1, "0x0", "0x2FFFFF"),
          "\n*** Parsing ERROR: address overlap between PE#1 and PE#0." },
        { "last block takes part",
          pe(0, "0x0", "0xFFFFF") + pe(1, "0x100000", "0x1FFFFF") + pe(2, "0x1FFFFF", "0x2FFFFF"),
          "\n*** Parsing ERROR: address overlap between PE#2 and PE#1." },
        { "each later block once",
          pe(0, "0x0", "0xFFFFF") + pe(1, "0x0", "0xFFFFF") + pe(2, "0x0", "0xFFFFF"),
          "\n*** Parsing ERROR: address overlap between PE#1 and PE#0."
          "\n*** Parsing ERROR: address overlap between PE#2 and PE#0." },
        { "low above high stops at once",
          pe(0, "0x200000", "0x100000") + pe(1, "0x200000", "0x100000"),
          "\n*** Parsing ERROR PE#0: low address (0x200000) is higher than high address (0x100000)." },
        { "low address not on a 1 MiB boundary", pe(0, "0x0", "0xFFFFF") + pe(1, "0x180000", "0x1FFFFF"),
          "\n*** Parsing ERROR PE#1: low address (0x180000) must have its low 20 bits zero"
          " (a multiple of 0x100000)." },
        // read as 0x200000 : 0, "low address is higher than high address"; the
        // line is that of the block's last address entry
        { "one address value",
          pe(0, "0x0", "0xFFFFF") + "MODULE {\n peID = 2\n address = 0x0 : 0x1\n\n address = 0x200000\n}\n",
          "\n*** Parsing ERROR(13): The address of PE#2 has no upper address."
          " Usage: address = <lower> : <upper>." },
        { "address without a value", "MODULE {\n peID = 0\n address \n}\n",
          "\n*** Parsing ERROR(7): The address of PE#0 has no upper address."
          " Usage: address = <lower> : <upper>." },
    };
    for (const Case& c : cases) {
        TempDir dir;
        parser p(2, 1);
        Scan s = scan(p, dir, topo + c.text);
        EXPECT_TRUE(s.failed) << c.what;
        EXPECT_EQ(s.out, c.out + closing(dir)) << c.what;
    }
    // without the check the same files are read without error; the topology
    // block never takes part
    TempDir dir;
    parser p(2, 1);
    EXPECT_FALSE(scan(p, dir, topo + pe(0, "0x0", "0xFFFF") + pe(1, "0x8000", "0x1FFFF"), false).failed);
    parser q(2, 1);
    EXPECT_FALSE(scan(q, dir, topo + pe(0, "0x0", "0xFFFFF") + pe(1, "0x100000", "0x1FFFFF")).failed);
}

// get_app_DB with the index equal to the count ends the run with status 1.
TEST(ParserErrors, AppIndexOutOfRange)
{
    ChildResult r = run_child([] {
        TempDir dir;
        parser p(2, 1);
        dir.write("a.prt", "APPLICATION {\n TASK: 1, 0\n}\n");
        if (p.scan_file(dir.file("a.prt").c_str(), true))
            return;
        p.get_app_DB(0);
        std::cout << "first ok";
        p.get_app_DB(1);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "first ok\n*** FATAL ERROR in parser::get_app_DB() : Index out of range.\n");
}
