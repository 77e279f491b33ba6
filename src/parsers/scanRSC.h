// Reader of the resource files: one processor type per file, numbered by
// command-line order. Every error prints its text and ends the run.
#pragma once

#include <cstdint>
#include <vector>

#include "parsers/line_reader.h"
#include "rtos/parser_records.h"

class scanRSC : public line_reader {
public:
    scanRSC() = default;

    // Reads one resource file into a new record; returns only on success.
    void openfile(const char* currentfile);

    // Number of resource files read: the number of processor types.
    uint32_t getRscDBCount() const { return rscEntries; }
    // Copy of record rscIndex; out of range ends the run.
    // With where, that line (naming where the index came from) follows the
    // error.
    rsc_DB_type getTaskDB(uint32_t rscIndex, const std::string& where = "") const;

private:
    void name_line(const std::string& text);
    void type_row(const std::string& row);

    uint32_t freq = 0;        // frequency of the current file
    uint32_t taskCount = 0;   // rows read from the current file
    uint32_t rscEntries = 0;
    std::vector<rsc_DB_type> rsc_DB;
    rsc_DB_type rscDB{};      // the record being read
};
