#include "parsers/scanRSC.h"

#include <cstring>
#include <iostream>

#include "rtos/vesk_exit.h"

void scanRSC::openfile(const char* currentfile)
{
    freq = 0;
    taskCount = 0;
    std::memset(&rscDB, 0, sizeof rscDB);
    rscDB.rscID = rscEntries;
    if (!load(currentfile)) {
        std::cout << "\n*** Parser Error: couldn't open " << currentfile << " for reading.\n";
        vesk_error_exit();
    }

    bool price_announced = false;  // the next data line is the price line
    bool table_open = false;       // data lines are type rows
    uint32_t unread_line = 0;      // first data line neither price line nor row
    line_kind kind;
    std::string text;
    while (next_line(kind, text)) {
        if (kind == COMMENT_LINE) {
            if (text.find("price") != std::string::npos)
                price_announced = true;
            if (text.find("type") != std::string::npos)
                table_open = true;
        } else if (kind == NAME_LINE) {
            name_line(text);
        } else if (kind == DATA_LINE) {
            std::string row = text;
            const bool is_row = table_open;
            const bool was_price = price_announced;
            if (price_announced) {
                const int32_t frequency = field_int(text, 3, "the price line");
                if (frequency <= 0)
                    fail("a processor frequency of " + std::to_string(frequency) + " is not allowed.");
                freq = static_cast<uint32_t>(frequency);
                rscDB.freq = freq;
                price_announced = false;
                // a type row on the same line starts at the third field
                row = fixLine(jumpInfo(fixLine(jumpInfo(fixLine(text)))));
            }
            if (is_row)
                type_row(row);
            else if (!was_price && unread_line == 0)
                unread_line = line_no_;
        }
    }
    if (!table_open && unread_line != 0)
        fail_without_table(unread_line);
    rscDB.rscCount = taskCount;
    rsc_DB.push_back(rscDB);
    ++rscEntries;
}

// "@GPP0 {": every blank is removed and the closing "{" dropped; a name line
// without the brace keeps its last character (@GPP0 is GPP0).
void scanRSC::name_line(const std::string& text)
{
    std::string name;
    for (char c : text)
        if (c != ' ')
            name += c;
    if (!name.empty() && name.back() == '{')
        name.pop_back();
    if (name.size() > MAX_NAME_LENGTH)
        fail("the resource name " + name + " is longer than 49 characters.");
    std::memset(rscDB.rscName, 0, sizeof rscDB.rscName);
    std::memcpy(rscDB.rscName, name.data(), name.size());
}

// One row per task type, in order. The resource name picks the field of the
// execution figure: the third for GPP, the second for ASIC and FPGA. The
// last "1" or "0" of the row after the power field's first character is the
// executable flag.
void scanRSC::type_row(const std::string& row)
{
    if (taskCount >= MAX_TYPES) {
        std::cout << "Aborting!! Array overflow." << std::endl;
        fail_after("a type table holds at most " + std::to_string(MAX_TYPES) + " rows.");
    }
    const std::string name = rscDB.rscName;
    uint32_t exec_field = 0;
    if (name.find("GPP") != std::string::npos)
        exec_field = 3;
    else if (name.find("ASIC") != std::string::npos || name.find("FPGA") != std::string::npos)
        exec_field = 2;
    else {
        std::cout << "Unknow resource type. The resource parser cannot procced!! Aborting!!"
                  << std::endl;
        fail_after("the resource name \"" + name +
                   "\" contains none of GPP, ASIC and FPGA, which choose the row layout.");
    }
    if (freq == 0)
        fail("a type row needs a price line with the frequency before it.");
    if (field_position(row, exec_field + 1) == std::string::npos)
        fail("a type row of " + name + " needs " + std::to_string(exec_field + 1) + " fields.");

    const int32_t figure = field_int(row, exec_field, "the type row");
    if (figure < 0)
        fail("an execution figure of " + std::to_string(figure) + " is not allowed.");
    const uint64_t cycles = static_cast<uint64_t>(figure) * 1000 / freq;
    if (cycles > 0xFFFFFFFFull)
        fail("the execution time of the type row does not fit in 32 bits.");
    rscDB.ExeCyc[taskCount] = static_cast<uint32_t>(cycles);
    const int32_t power = field_int(row, exec_field + 1, "the type row");
    if (power < 0)
        fail("a dynamic power of " + std::to_string(power) + " is not allowed.");
    rscDB.DynPwr[taskCount] = static_cast<uint32_t>(power);

    const size_t power_field = field_position(row, exec_field + 1);
    bool executable = false;
    for (size_t i = row.size(); i-- > power_field + 1;) {
        if (row[i] == '1' || row[i] == '0') {
            executable = row[i] == '1';
            break;
        }
    }
    rscDB.Exable[taskCount] = executable;
    ++taskCount;
}

rsc_DB_type scanRSC::getTaskDB(uint32_t rscIndex, const std::string& where) const
{
    if (rscIndex >= rsc_DB.size()) {
        std::cout << "\n*** FATAL ERROR in tg_parser::get_DB() :" << " Index out of range.\n";
        if (!where.empty())
            std::cout << where << "\n";
        vesk_error_exit();
    }
    return rsc_DB[rscIndex];
}
