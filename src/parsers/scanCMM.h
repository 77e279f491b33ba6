// Reader of the communication files: data words per edge type. Every file
// is read; the model uses the first. Every error prints its text and ends
// the run.
#pragma once

#include <cstdint>
#include <vector>

#include "parsers/line_reader.h"
#include "rtos/parser_records.h"

class scanCMM : public line_reader {
public:
    scanCMM() = default;

    // Reads one communication file into a new record; returns only on success.
    void openfile(const char* currentfile);

    // Copy of record cmmIndex; out of range ends the run, with the line
    // where (naming where the index came from) after the error when given.
    cmm_DB_type getDataDB(uint32_t cmmIndex, const std::string& where = "") const;

private:
    uint32_t taskCount = 0;   // rows read from the current file
    uint32_t cmmEntries = 0;
    std::vector<cmm_DB_type> cmm_DB;
    cmm_DB_type cmmDB{};      // the record being read
};
