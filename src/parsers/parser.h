// Reader of the configuration file: constants, MODULE blocks (processing
// elements and the communication topology) and APPLICATION blocks (the task
// partition). Read once during set-up, then only queried. Messages go to
// standard output; errors are returned, never ended here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parsers/lexical_reader.h"
#include "rtos/parser_records.h"

// One keyword of a keyword table.
struct sym_DB_type {
    uint32_t declaration_count;  // how often it has been matched
    char name[50];
};

class parser : private lexical_reader {
public:
    // task_arg, resource_arg: values a TASK: and a RESOURCE: line must carry
    parser(uint32_t task_arg, uint32_t resource_arg);

    // Reads the whole file; true on failure. With postcheck_enable the
    // processing elements' address ranges are checked after the last
    // declaration.
    bool scan_file(const char* filename, bool postcheck_enable);

    // The first constant of that name (any letter case): copied into constant.
    // False and constant untouched when there is none.
    bool get_constant(const char* name, const_type& constant) const;

    // The first block holding an entry keyed name (exact case) whose slot 0 is
    // value; nullptr when there is none.
    const module_block_type* module_search(const char* name, uint32_t value) const;

    // The address range of the first block with an "address" entry and a
    // "peID" entry of value peID; false when there is none.
    bool get_address(uint32_t peID, uint32_t& addr_lo, uint32_t& addr_hi) const;

    uint32_t get_app_DB_size() const { return static_cast<uint32_t>(application_list.size()); }
    // APPLICATION block i in file order; out of range ends the run.
    const application_DB_type& get_app_DB(uint32_t i) const;

    // The file read, as scan_file was given it.
    const std::string& file_name() const { return file_name_; }
    // The line of a block's MODULE or APPLICATION word; 0 for a block of
    // another parser.
    uint32_t block_line(const module_block_type* block) const;
    uint32_t block_line(const application_DB_type* app) const;
    // The line of TASK: line k (from 0) of an APPLICATION block.
    uint32_t task_line(const application_DB_type* app, size_t k) const;

private:
    bool _openfile(const char* filename);
    void _error_head();
    // The error of a number _scan_number refused; returns true.
    bool _number_error();

    // Reads a word (first character whatever it is, then letters, digits,
    // "_" and ":"), upper-cased, and looks it up. The word is left in word_.
    bool _scan_symbol(std::vector<sym_DB_type>& symbol_list, uint32_t& id);
    // A quoted name of at most max_length characters; false after an error.
    bool _scan_name(uint32_t max_length);
    // The key of a MODULE entry into name_; false after an error.
    bool _scan_const_name();
    bool _scan_boolean(bool& boolean);
    bool _chk_region_identifier(char region_identifier);

    // Each returns true on error.
    bool _scan_constant(const std::string& name);
    bool _scan_module();
    bool _scan_application();
    bool _scan_arg_list(bool task_line, arg_type& values, application_DB_type& app);
    bool _scan_edge(application_DB_type& app);
    bool _chk_address_map();

    // Where a block and its lines stand in the file.
    struct block_lines {
        uint32_t block = 0;           // the line of its MODULE or APPLICATION word
        std::vector<uint32_t> lines;  // of each MODULE entry, or of each TASK: line
    };

    std::vector<std::unique_ptr<application_DB_type>> application_list;
    std::vector<block_lines> application_lines_;  // as application_list
    std::vector<module_block_type> module_list;
    std::vector<block_lines> module_lines_;       // as module_list
    std::string file_name_;
    std::vector<const_type> constant_list;

    uint32_t _NO_OF_TASK_ARGUMENTS;
    uint32_t _NO_OF_RES_ARGUMENTS;

    std::vector<sym_DB_type> sym_declaration;
    std::vector<sym_DB_type> sym_application;
    std::vector<sym_DB_type> sym_transaction;
    std::vector<sym_DB_type> sym_boolean;

    // buffers of the last word, quoted name and key read
    std::string word_;
    bool word_too_long_ = false;
    std::string name_;
};
