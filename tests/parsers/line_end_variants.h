// A text written with LF line ends in the forms every input reader must
// read the same: other line ends, a UTF-8 byte-order mark before it, blanks
// and tabs at the end of its lines.
#pragma once

#include <string>
#include <utility>
#include <vector>

inline std::vector<std::pair<std::string, std::string>> line_end_variants(const std::string& text)
{
    auto each_line_end = [&text](const std::vector<std::string>& ends) {
        std::string out;
        size_t n = 0;
        for (char c : text) {
            if (c == '\n')
                out += ends[n++ % ends.size()];
            else
                out += c;
        }
        return out;
    };
    return {
        { "LF", text },
        { "CR", each_line_end({ "\r" }) },
        { "CR LF", each_line_end({ "\r\n" }) },
        // a CR is never followed by the LF of the next line end
        { "CR, LF and CR LF mixed", each_line_end({ "\n", "\r", "\r\n" }) },
        { "byte-order mark", "\xEF\xBB\xBF" + text },
        { "blanks and tabs at the line ends", each_line_end({ " \t\n", "\t\n", "  \n" }) },
    };
}
