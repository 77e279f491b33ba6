/*
 * Splits a text file into classified lines and picks integer fields out of them. load reads the
 * whole file into text_ with uniform newlines; next_line then walks pos_ through it, returning the
 * kind of a line by its marker character and the text behind that marker. field_int works on such
 * a text, and its errors carry line_no_, the line returned last. Once a close line has been
 * returned, closed_ stops data rows from being recognised until the next load.
 */
#include "parsers/line_reader.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "rtos/vesk_exit.h"

std::string line_reader::fixLine(const std::string& line)
{
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

// The blank stays at the front of the result: "ab cd" gives " cd", which fixLine can strip. A line
// without a blank gives an empty string.
std::string line_reader::jumpInfo(const std::string& line)
{
    const size_t blank = line.find(' ');
    return blank == std::string::npos ? std::string() : line.substr(blank);
}

bool line_reader::StringToInt(const std::string& value, int32_t& result)
{
    size_t i = 0;
    const bool negative = !value.empty() && value[0] == '-';
    if (negative)
        i = 1;
    if (i == value.size())
        return false;
    int64_t v = 0;
    for (; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9')
            return false;
        v = v * 10 + (value[i] - '0');
        // The bound is one above the largest int32_t so that -2147483648 gets through; the check
        // after the sign is applied rejects the positive 2147483648. Stopping here also keeps v
        // far from overflow, however long the digit string is.
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    result = static_cast<int32_t>(v);
    return true;
}

bool line_reader::load(const char* path)
{
    // All state is reset before the file is opened, so after a failed load text_ is empty and
    // next_line returns false at once.
    path_ = path;
    text_.clear();
    pos_ = 0;
    line_start_ = true;
    next_line_no_ = 1;
    line_no_ = 0;
    closed_ = false;
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open())
        return false;
    // a path that opens but cannot be read (a directory) is no file
    in.peek();
    if (in.bad())
        return false;
    in.clear();
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad())
        return false;
    const std::string bytes = all.str();
    // a UTF-8 byte-order mark is no part of the text
    size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // CR, LF and CR LF each end a line
    for (; i < bytes.size(); ++i) {
        // A carriage return before a newline is dropped and the newline itself is copied next; a
        // lone one becomes a newline. "a\r\nb\rc" is stored as "a\nb\nc", three lines.
        if (bytes[i] != '\r')
            text_ += bytes[i];
        else if (i + 1 == bytes.size() || bytes[i + 1] != '\n')
            text_ += '\n';
    }
    return true;
}

namespace {

const char* const row_form = "a row begins with a blank and its fields are separated by blanks, not "
                             "tabs; any other line begins with \"#\", \"@\" or \"}\".";

} // namespace

bool line_reader::next_line(line_kind& kind, std::string& text)
{
    while (pos_ < text_.size()) {
        if (line_start_) {
            line_start_ = false;
            const size_t end = text_.find('\n', pos_);
            const size_t stop = end == std::string::npos ? text_.size() : end;
            // The newline at stop is neither blank nor tab, so the search cannot run past a blank
            // line into the next one.
            if (text_.find_first_not_of(" \t", pos_) >= stop) {
                pos_ = stop;  // white space only: on to its newline
                continue;
            }
            const char first = text_[pos_];
            if (!closed_ && first != ' ' && first != '#' && first != '@' && first != '}') {
                // line_no_ still names the line returned before, so it is moved to the offending
                // line for the message.
                line_no_ = next_line_no_;
                fail(row_form);
            }
        }
        const char c = text_[pos_++];
        bool classified = true;
        if (c == '#')
            kind = COMMENT_LINE;
        else if (c == '}')
            kind = CLOSE_LINE;
        else if (c == '@')
            kind = NAME_LINE;
        else if (c == ' ' && !closed_)
            kind = DATA_LINE;
        else
            classified = false;
        // Before the close line this is reached just for newlines, as the check above has stopped
        // on other characters. Afterwards the rest of a line is passed over character by character
        // until a marker or its newline turns up.
        if (!classified) {
            if (c == '\n') {
                ++next_line_no_;
                line_start_ = true;
            }
            continue;
        }
        line_no_ = next_line_no_;
        const size_t end = text_.find('\n', pos_);
        const size_t stop = end == std::string::npos ? text_.size() : end;
        text = text_.substr(pos_, stop - pos_);
        // blanks and tabs at the end of a line are no part of it
        text.erase(text.find_last_not_of(" \t") + 1);
        // Moves past the newline, which therefore has to be counted here and not in the loop
        // above.
        pos_ = end == std::string::npos ? text_.size() : end + 1;
        if (end != std::string::npos)
            ++next_line_no_;
        line_start_ = true;
        if (kind == CLOSE_LINE)
            closed_ = true;
        // a tab would join two fields into one
        if (kind == DATA_LINE && text.find('\t') != std::string::npos)
            fail(row_form);
        return true;
    }
    return false;
}

size_t line_reader::field_position(const std::string& line, uint32_t k)
{
    size_t p = line.find_first_not_of(' ');
    // Fields count from 1 and several blanks separate like one. In "10  20" field 2 goes from 0 to
    // the blank at 2, then to 4. Running out of fields leaves npos.
    for (uint32_t i = 1; i < k && p != std::string::npos; ++i) {
        p = line.find(' ', p);
        if (p != std::string::npos)
            p = line.find_first_not_of(' ', p);
    }
    return p;
}

int32_t line_reader::field_int(const std::string& line, uint32_t k, const char* what)
{
    const size_t p = field_position(line, k);
    // The code below relies on fail not returning, since substr throws when it starts at npos.
    if (p == std::string::npos)
        fail(std::string(what) + " has no field " + std::to_string(k) + ".");
    const size_t end = line.find(' ', p);
    const std::string field = line.substr(p, end == std::string::npos ? std::string::npos : end - p);
    int32_t value = 0;
    if (!StringToInt(field, value))
        fail("field " + std::to_string(k) + " of " + what + " (" + field +
             ") is not a decimal integer from -2147483648 to 2147483647.");
    return value;
}

void line_reader::fail(const std::string& text) const
{
    std::cout << "\n";
    fail_after(text);
}

// Unlike fail, starts no new output line first.
void line_reader::fail_after(const std::string& text) const
{
    std::cout << "*** Parser Error: " << path_ << ", line " << line_no_ << ": " << text << "\n";
    vesk_error_exit();
}

// The caller passes the line because line_no_ may have moved on since that row was read.
void line_reader::fail_without_table(uint32_t line)
{
    line_no_ = line;
    fail("this data line is not read: the file has no table (a comment line that contains "
         "\"type\", in lower case, starts it).");
}
