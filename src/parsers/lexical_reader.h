// Character layer shared by the configuration reader and the task-graph
// reader: one character of look-ahead, separators, comments and numbers.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

class lexical_reader {
protected:
    // End of the file as a character; a byte of value 3 ends the file too.
    static constexpr char END_OF_FILE = 3;

    // upper_case: every character read is upper-cased (the task-graph reader)
    explicit lexical_reader(bool upper_case);

    // Opens the file; false, without a message, when it cannot be opened or
    // read (a directory). A UTF-8 byte-order mark at its start is skipped.
    bool _open_stream(const char* filename);
    // Closes the stream and clears its state, ready for another file.
    void _closefile();

    // Next character; a carriage return, alone or before a newline, is read
    // as one newline. END_OF_FILE at the end and from then on.
    char _nextch();
    // Skips blanks and tabs; whether any was skipped.
    bool _remove_SP_TAB();
    // Skips blanks, tabs, newlines and comments ("#" to the end of the line),
    // counting lines; whether a newline was consumed.
    bool _remove_seperators();

    bool _letter() const { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
    bool _digit() const { return ch >= '0' && ch <= '9'; }
    bool _hex() const
    {
        return _digit() || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
    }
    void _remove_leading_zeros();
    static uint32_t _pow(uint32_t base, uint32_t exp);

    // An unsigned number, decimal or hexadecimal after 0x, at most 8
    // significant digits; false when it has more (the rest stays unread), or
    // when no hexadecimal digit follows 0x (hex_digit_missing is then set).
    bool _scan_number(uint32_t& value);

    // ch as an error text shows it: "end of line", "end of file" or itself.
    std::string _ch_text() const;

    std::ifstream in;
    char ch = END_OF_FILE;      // the current character
    uint32_t line_number = 1;   // the line of ch
    bool hex_digit_missing = false;  // the last _scan_number failed at 0x

private:
    // The next byte of the file, and a look at it without reading it.
    int _get();
    int _peek();

    bool upper_case_;
    bool at_end_ = false;
    std::string pending_;  // the first bytes of the file when they are no byte-order mark
    size_t pending_pos_ = 0;
};
