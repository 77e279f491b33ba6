// Reader of the task-graph files: one periodic application per file, read
// in command-line order. Every error prints its text and ends the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parsers/lexical_reader.h"
#include "rtos/parser_records.h"

class scanAPP : private lexical_reader {
public:
    scanAPP();

    // Reads one task-graph file into a new record; returns only on success.
    void scan(const char* filename);

    uint32_t get_DB_size() const { return static_cast<uint32_t>(app_DB.size()); }
    // Record index in file order; out of range ends the run.
    const app_DB_type& get_DB(uint32_t index) const;

private:
    static constexpr uint32_t PATTERN_POSITIONS = 45;

    // Character position of a statement pattern; '\0' past its end.
    char instruction_table(uint32_t pattern, uint32_t position) const;
    // Argument code of a pattern position; 0 where there is no argument.
    uint8_t argument_decoding_switch(uint32_t pattern, uint32_t position) const;

    void new_application(const char* filename);
    void scan_line();
    void argument_decoding(uint32_t pattern, uint32_t position);
    // A decimal fraction of at most 8 digits; false with more.
    bool scan_float(float& value, decimal_type& exact);
    // Index of the mnemonic read; false when none matches.
    bool scan_operator(const std::vector<const char*>& mnemonics, uint32_t& index);
    void set_application_deadline();
    // Every edge joins two declared tasks and no path of edges returns to
    // its start; checked once the whole file has been read.
    void check_edges() const;
    [[noreturn]] void argument_error(const std::string& text);
    // After an Error(<line>) text: the line naming the file and the line,
    // then the end of the run.
    [[noreturn]] void where_exit() const;

    bool declared_hyperperiod = false;
    bool declared_timing_penalty = false;
    std::vector<std::unique_ptr<app_DB_type>> app_DB;
    app_DB_type* p_app = nullptr;
    uint32_t appID = 0;                 // files started so far
    uint32_t no_of_instructions = 4;
    uint32_t taskID = 0;
    uint32_t prec_taskID = 0;
    uint32_t succ_taskID = 0;

    // The edges of the current file in file order, with their lines.
    struct edge_line {
        uint32_t line, prec, succ;
    };
    std::vector<edge_line> edges;
};
