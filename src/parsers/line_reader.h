// Line format shared by the resource and communication readers. A line is
// classified by its first character: "#" comment line, "}" end of the table,
// "@" name line, a blank a data line. Until the "}" line any other first
// character ends the run, and so does a tab in a data line; after it, a
// character that classifies nothing is skipped by itself and the next one
// classified in turn. Empty lines and lines of blanks and tabs only are no
// lines at all, and blanks and tabs at the end of a line no part of it.
// Fields of a data line are separated by blanks. CR, LF and CR LF each end a
// line; a UTF-8 byte-order mark at the start is skipped.
#pragma once

#include <cstdint>
#include <string>

class line_reader {
public:
    // The line without its leading blanks.
    static std::string fixLine(const std::string& line);
    // The line from its first blank on (the first field dropped); empty when
    // it has no blank.
    static std::string jumpInfo(const std::string& line);
    // An optional "-" and decimal digits as a signed 32-bit number; false for
    // any other text or a value out of range.
    static bool StringToInt(const std::string& value, int32_t& result);

protected:
    enum line_kind { COMMENT_LINE, CLOSE_LINE, NAME_LINE, DATA_LINE };

    // Loads the file; false when it cannot be opened or read (a directory).
    bool load(const char* path);
    // The next classified line: its kind and its text after the classifying
    // character, without blanks and tabs at its end (a data line's text holds
    // more than blanks and tabs). False at the end of the file.
    bool next_line(line_kind& kind, std::string& text);

    // Start of field k (from 1) in line, or std::string::npos when missing.
    static size_t field_position(const std::string& line, uint32_t k);
    // Field k as a signed number; an error names missing or non-numeric
    // fields and ends the run.
    int32_t field_int(const std::string& line, uint32_t k, const char* what);

    // Prints the error naming the file and the current line and ends the run.
    [[noreturn]] void fail(const std::string& text) const;
    // The same as a line of its own, after a text that ended its line.
    [[noreturn]] void fail_after(const std::string& text) const;
    // A file whose data lines were all dropped for want of a table; line is
    // the first of them.
    [[noreturn]] void fail_without_table(uint32_t line);

    std::string path_;
    uint32_t line_no_ = 0;  // line of the last classified line

private:
    std::string text_;
    size_t pos_ = 0;
    bool line_start_ = true;  // pos_ is the first character of a line
    uint32_t next_line_no_ = 1;
    bool closed_ = false;
};
