/*
 * Turns the bytes of an input file into characters for parsers that look one character ahead.
 * _nextch draws bytes through _get, which serves pending_ before the stream, and folds line ends
 * and case; the skipping and number routines test ch and refill it from _nextch. Opening touches
 * neither ch nor line_number, so a derived reader must load ch with a first _nextch. Lines are
 * counted solely in _remove_seperators; a newline consumed elsewhere has to be counted by the
 * caller.
 */
#include "parsers/lexical_reader.h"

lexical_reader::lexical_reader(bool upper_case) : upper_case_(upper_case) {}

bool lexical_reader::_open_stream(const char* filename)
{
    at_end_ = false;
    in.open(filename, std::ios::in | std::ios::binary);
    if (!in.is_open())
        return false;
    // a path that opens but cannot be read (a directory) is no file
    in.peek();
    if (in.bad()) {
        _closefile();
        return false;
    }
    in.clear();
    // the bytes of a byte-order mark are kept only when the mark is not whole
    static const char BOM[] = "\xEF\xBB\xBF";
    pending_.clear();
    pending_pos_ = 0;
    // The byte that breaks the match is only peeked at and stays in the stream. A file starting EF
    // BB 41 leaves EF BB in pending_, and _get hands out these two before it reads 41.
    while (pending_.size() < 3 &&
           in.peek() == static_cast<unsigned char>(BOM[pending_.size()]))
        pending_ += static_cast<char>(in.get());
    if (pending_.size() == 3)
        pending_.clear();
    return true;
}

void lexical_reader::_closefile()
{
    in.close();
    in.clear();
    at_end_ = false;
    pending_.clear();
    pending_pos_ = 0;
}

int lexical_reader::_get()
{
    if (pending_pos_ < pending_.size())
        return static_cast<unsigned char>(pending_[pending_pos_++]);
    return in.get();
}

int lexical_reader::_peek()
{
    if (pending_pos_ < pending_.size())
        return static_cast<unsigned char>(pending_[pending_pos_]);
    return in.peek();
}

char lexical_reader::_nextch()
{
    // The end is latched because a byte of value 3 may have more data behind it, which later calls
    // must not return.
    if (at_end_)
        return END_OF_FILE;
    int c = _get();
    if (c == std::char_traits<char>::eof() || c == END_OF_FILE) {
        at_end_ = true;
        return END_OF_FILE;
    }
    // CR, LF and CR LF each end a line
    if (c == '\r') {
        if (_peek() == '\n')
            _get();
        c = '\n';
    }
    if (upper_case_ && c >= 'a' && c <= 'z')
        c -= 'a' - 'A';
    return static_cast<char>(c);
}

bool lexical_reader::_remove_SP_TAB()
{
    bool skipped = false;
    while (ch == ' ' || ch == '\t') {
        ch = _nextch();
        skipped = true;
    }
    return skipped;
}

bool lexical_reader::_remove_seperators()
{
    bool newline = false;
    for (;;) {
        if (ch == ' ' || ch == '\t') {
            ch = _nextch();
        } else if (ch == '\n') {
            ++line_number;
            newline = true;
            ch = _nextch();
        } else if (ch == '#') {
            // Stops in front of the newline, so that the branch above counts it and reports it.
            while (ch != '\n' && ch != END_OF_FILE)
                ch = _nextch();
        } else {
            return newline;
        }
    }
}

void lexical_reader::_remove_leading_zeros()
{
    while (ch == '0')
        ch = _nextch();
}

uint32_t lexical_reader::_pow(uint32_t base, uint32_t exp)
{
    uint32_t r = 1;
    while (exp-- > 0)
        r *= base;
    return r;
}

bool lexical_reader::_scan_number(uint32_t& value)
{
    value = 0;
    hex_digit_missing = false;
    bool hexadecimal = false;
    if (ch == '0') {
        ch = _nextch();
        if (ch == 'x' || ch == 'X') {
            hexadecimal = true;
            ch = _nextch();
            if (!_hex()) {
                hex_digit_missing = true;
                return false;
            }
        }
    }
    // Leading zeros do not use up the eight digits: 0x0000000012 is accepted, and a plain 0 leaves
    // no digits and yields 0.
    _remove_leading_zeros();

    // at most 8 significant digits; the 9th means out of range
    char digits[9];
    uint32_t count = 0;
    while (hexadecimal ? _hex() : _digit()) {
        digits[count++] = ch;
        if (count == 9)
            return false;
        ch = _nextch();
    }
    const uint32_t base = hexadecimal ? 16 : 10;
    for (uint32_t i = 0; i < count; ++i) {
        char d = digits[i];
        uint32_t v = d <= '9' ? static_cast<uint32_t>(d - '0')
                   : d <= 'F' ? static_cast<uint32_t>(d - 'A' + 10)
                              : static_cast<uint32_t>(d - 'a' + 10);
        // For 0x1F this adds 1 * 16 and 15 * 1, giving 31. Eight digits reach at most 0xFFFFFFFF,
        // so the sum fits in 32 bits.
        value += v * _pow(base, count - 1 - i);
    }
    return true;
}

std::string lexical_reader::_ch_text() const
{
    if (ch == '\n')
        return "end of line";
    if (ch == END_OF_FILE)
        return "end of file";
    return std::string(1, ch);
}
