/*
 * Turns each communication file into a record of word counts indexed by edge type, and hands out
 * copies by index. openfile builds the record in the member cmmDB and appends it to cmm_DB only
 * once the whole file is read, so cmmID matches the record's index there.
 */
#include "parsers/scanCMM.h"

#include <cstring>
#include <iostream>

#include "rtos/vesk_exit.h"

// After a comment line that mentions "type", each data line is one edge
// type, in order; its second field is the words an edge of that type carries.
void scanCMM::openfile(const char* currentfile)
{
    taskCount = 0;
    // Clears the previous file's counts, so types without a row here stay at 0 words.
    std::memset(&cmmDB, 0, sizeof cmmDB);
    cmmDB.cmmID = cmmEntries;
    if (!load(currentfile)) {
        std::cout << "\n*** Parser Error: couldn't open " << currentfile << " for reading.\n";
        vesk_error_exit();
    }

    bool table_open = false;
    uint32_t unread_line = 0;  // the first data line before the table
    line_kind kind;
    std::string text;
    while (next_line(kind, text)) {
        if (kind == COMMENT_LINE) {
            if (text.find("type") != std::string::npos)
                table_open = true;
        } else if (kind == DATA_LINE && !table_open) {
            // Kept only for the error after the loop; if a "type" comment follows later, these
            // early lines are skipped silently.
            if (unread_line == 0)
                unread_line = line_no_;
        } else if (kind == DATA_LINE) {
            if (taskCount >= MAX_TYPES) {
                std::cout << "\tAborting!! Array overflow." << std::endl;
                fail_after("a communication table holds at most " + std::to_string(MAX_TYPES) +
                           " rows.");
            }
            const int32_t words = field_int(text, 2, "the communication row");
            if (words < 0)
                fail("a word count of " + std::to_string(words) + " is not allowed.");
            cmmDB.cmmCyc[taskCount] = static_cast<uint32_t>(words);
            ++taskCount;
        }
    }
    // Without a "type" comment or any data line, the file still yields a record, with cmmCount 0.
    if (!table_open && unread_line != 0)
        fail_without_table(unread_line);
    cmmDB.cmmCount = taskCount;
    cmm_DB.push_back(cmmDB);
    ++cmmEntries;
}

cmm_DB_type scanCMM::getDataDB(uint32_t cmmIndex, const std::string& where) const
{
    // Before any file is read, even index 0 ends the run here.
    if (cmmIndex >= cmm_DB.size()) {
        std::cout << "\n*** FATAL ERROR in CMM parser::getDataDB() :" << " Index out of range.\n";
        if (!where.empty())
            std::cout << where << "\n";
        vesk_error_exit();
    }
    return cmm_DB[cmmIndex];
}
