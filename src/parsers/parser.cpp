/*
 * Turns the configuration text into lists of constants, MODULE blocks and APPLICATION blocks by
 * recursive descent with one character of lookahead, ch. A scanner starts with ch on the first
 * unread character and leaves it on the first one it did not use. scan_file picks the scanner from
 * the leading word, and the scanners append records and, for blocks, their line numbers to
 * parallel lists. Mind the two return conventions: the word, name and brace readers return true on
 * success, while the declaration scanners return true on error. Once scan_file has succeeded, the
 * queries walk the lists in file order.
 */
#include "parsers/parser.h"

#include <cstring>
#include <iostream>

#include "rtos/vesk_exit.h"

namespace {

// The record starts zeroed, so the match count is 0 and a name cut at 49 characters still ends in
// a zero byte.
sym_DB_type keyword(const char* name)
{
    sym_DB_type s{};
    std::strncpy(s.name, name, sizeof s.name - 1);
    return s;
}

// Clearing the whole field first leaves it zero-terminated whatever the text's length. At most 49
// characters are kept and the rest is cut without a message, so length limits have to be enforced
// by the caller.
void copy_name(char (&field)[50], const std::string& text)
{
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), sizeof field - 1));
}

// Positions 0 to 2 of the boolean table mean true.
constexpr uint32_t FIRST_FALSE_BOOLEAN = 3;

} // namespace

parser::parser(uint32_t task_arg, uint32_t resource_arg)
    : lexical_reader(false), _NO_OF_TASK_ARGUMENTS(task_arg), _NO_OF_RES_ARGUMENTS(resource_arg)
{
    // The position of a word in its table is the id _scan_symbol hands back, so the order here
    // must match the enums in scan_file and _scan_application: "MODULE" is 1 in both places.
    for (const char* k : { "APPLICATION", "MODULE" })
        sym_declaration.push_back(keyword(k));
    // The colon belongs to the keyword because _scan_symbol reads ":" as part of a word. "task:"
    // matches, but "task :" gives the word TASK, which is not in this table.
    for (const char* k : { "NAME:", "TASK:", "RESOURCE:", "EDGE:" })
        sym_application.push_back(keyword(k));
    // The position goes unchanged into dependency_DB[1], so READ is stored as 2. Reordering the
    // words changes the stored data and not just the parsing.
    for (const char* k : { "NULL", "WRITE", "READ", "RESPONSE" })
        sym_transaction.push_back(keyword(k));
    // The words meaning true must stay in front of those meaning false, with FIRST_FALSE_BOOLEAN
    // as the border between them.
    for (const char* k : { "1", "TRUE", "YES", "0", "FALSE", "NO" })
        sym_boolean.push_back(keyword(k));
}

bool parser::_openfile(const char* filename)
{
    if (_open_stream(filename))
        return true;
    std::cout << "\n** Cannot open configuration file: " << filename << ".\n";
    return false;
}

void parser::_error_head()
{
    std::cout << "\n*** Parsing ERROR(" << line_number;
}

bool parser::_number_error()
{
    _error_head();
    if (hex_digit_missing)
        std::cout << "): Hexadecimal digits must follow 0x.";
    else
        std::cout << "): Value out of range.";
    return true;
}

// ---- top level and constants ----

bool parser::scan_file(const char* filename, bool postcheck_enable)
{
    // Set before the open, so file_name() names the file even when opening fails. The lists are
    // not cleared here: a second call on the same object appends to what the first one read.
    file_name_ = filename;
    if (!_openfile(filename)) {
        _closefile();
        return true;
    }
    // The scanners look at ch before they read on, so the first character must be loaded before
    // the loop starts.
    ch = _nextch();
    line_number = 1;

    enum { APPLICATION = 0, MODULE = 1 };
    bool error = false;
    while (!error) {
        _remove_seperators();
        if (ch == END_OF_FILE)
            break;
        if (!_letter()) {
            _error_head();
            std::cout << "): Unknown char found (" << _ch_text() << ").";
            error = true;
            break;
        }
        uint32_t id = 0;
        // A word that is no keyword is taken as the name of a constant. An overlong word also
        // makes _scan_symbol return false, so word_too_long_ has to be tested before the constant
        // branch.
        if (_scan_symbol(sym_declaration, id)) {
            error = id == APPLICATION ? _scan_application() : _scan_module();
        } else if (word_too_long_) {
            _error_head();
            std::cout << "): Illegal constant name declaration. A constant name must not exceed "
                      << MAX_NAME_LENGTH << " chars.";
            error = true;
        } else {
            error = _scan_constant(word_);
        }
    }
    if (!error && postcheck_enable)
        error = _chk_address_map();

    // Records read before an error stay in the lists, half-filled blocks included, so the lists
    // are to be used only after a false return.
    _closefile();
    if (error)
        std::cout << "\nPlease correct the task graph partition file: " << filename
                  << " and run the simulation again.\n";
    return error;
}

// The first character is taken without a test, so a call uses up at least one character and a loop
// around it makes progress. Callers that need a letter must check for it first. On a match id is
// the table position, for example "Edge:" becomes EDGE: and gives 3; otherwise id is left as it
// was.
bool parser::_scan_symbol(std::vector<sym_DB_type>& symbol_list, uint32_t& id)
{
    // words are compared upper-cased
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    word_.clear();
    word_ += upper(ch);
    ch = _nextch();
    while (_letter() || _digit() || ch == '_' || ch == ':') {
        word_ += upper(ch);
        ch = _nextch();
    }
    word_too_long_ = word_.size() > MAX_NAME_LENGTH;
    if (word_too_long_)
        return false;
    for (uint32_t i = 0; i < symbol_list.size(); ++i) {
        if (word_ == symbol_list[i].name) {
            ++symbol_list[i].declaration_count;
            id = i;
            return true;
        }
    }
    return false;
}

// Letter case is kept, unlike in _scan_symbol. name_ is a shared buffer, so callers copy it out
// before the next name is read.
bool parser::_scan_name(uint32_t max_length)
{
    _remove_SP_TAB();
    if (ch != '"') {
        _error_head();
        std::cout << "):" << " Illegal name declaration." << " Usage: " << '"' << "<name>" << '"'
                  << ".";
        return false;
    }
    ch = _nextch();
    name_.clear();
    uint32_t length = 0;
    while (_letter() || _digit() || ch == '_' || ch == '.' || ch == '\\' || ch == '/') {
        if (length < max_length)
            name_ += ch;
        ++length;
        ch = _nextch();
    }
    // length counts the characters read while name_ stops growing at max_length, so an overlong
    // name is refused here and not silently cut. With a limit of 19, a name of 20 characters has
    // length 20 and fails. An empty name or a missing closing quote fails too.
    if (length == 0 || length > 99 || length > max_length || ch != '"') {
        _error_head();
        std::cout << "):" << " Illegal name declaration." << " Usage: " << '"' << "<name>" << '"'
                  << ". Valid chars for" << " <name> is letters, digits, underscore, dot, slash and"
                  << " back-slash. Also, <name> must not exceed 50 chars.";
        return false;
    }
    ch = _nextch();
    return true;
}

// Reads an unquoted key and keeps its letter case, which is why the lookups of MODULE entries
// compare exactly. A colon ends a key, though it would continue a word in _scan_symbol.
bool parser::_scan_const_name()
{
    _remove_SP_TAB();
    name_.clear();
    uint32_t length = 0;
    while (_letter() || _digit() || ch == '_' || ch == '.' || ch == '\\' || ch == '/') {
        if (length < MAX_NAME_LENGTH)
            name_ += ch;
        ++length;
        ch = _nextch();
    }
    if (length == 0 || length > MAX_NAME_LENGTH) {
        _error_head();
        std::cout << "):" << " Illegal constant name declaration. Valid chars for"
                  << " <name> is letters, digits, underscore, dot, slash and"
                  << " back-slash. Also, <name> must not exceed 50 chars.";
        return false;
    }
    return true;
}

bool parser::_scan_boolean(bool& boolean)
{
    uint32_t id = 0;
    if (!_scan_symbol(sym_boolean, id)) {
        _error_head();
        std::cout << "): Illegal boolean declaration. Usage [0|NO|FALSE] | [1|YES|TRUE].";
        return false;
    }
    // "yes" is found as YES at position 2 and gives true; "no" is found at position 5 and gives
    // false.
    boolean = id < FIRST_FALSE_BOOLEAN;
    return true;
}

// Separators are skipped on both sides of the brace, so on success ch is already the first
// character of whatever follows it.
bool parser::_chk_region_identifier(char region_identifier)
{
    _remove_seperators();
    if (ch != region_identifier) {
        _error_head();
        std::cout << "):" << " Expecting '" << region_identifier << "'." << " Found unknown char.";
        return false;
    }
    ch = _nextch();
    _remove_seperators();
    return true;
}

bool parser::_scan_constant(const std::string& name)
{
    const_type constant{};
    // name refers to word_, which _scan_boolean overwrites when the value is a word. The copy must
    // therefore be made before the value is read.
    copy_name(constant.name, name);

    // the equal sign may stand on a later line; without one the error names
    // the line of the name
    const uint32_t name_line = line_number;
    _remove_seperators();
    if (ch != '=') {
        std::cout << "\n*** Parsing ERROR(" << name_line << "): Expecting equal sign '='.";
        return true;
    }
    ch = _nextch();
    _remove_SP_TAB();
    // The first character of the value decides its type: a digit means a number, a letter a
    // boolean word, and anything else must be a quoted name. Unquoted text other than a boolean
    // word is thus an error. Numbers and booleans share val_arg, so TRUE and 1 are stored alike.
    if (_digit()) {
        if (!_scan_number(constant.val_arg))
            return _number_error();
    } else if (_letter()) {
        bool b = false;
        if (!_scan_boolean(b))
            return true;
        constant.val_arg = b ? 1 : 0;
    } else {
        if (!_scan_name(MAX_NAME_LENGTH))
            return true;
        copy_name(constant.str_arg, name_);
    }
    // Duplicates are not refused. get_constant returns the first match, so the earliest
    // declaration of a name wins.
    constant_list.push_back(constant);
    return false;
}

bool parser::get_constant(const char* name, const_type& constant) const
{
    // Names were upper-cased by _scan_symbol when they were read, so the key has to be upper-cased
    // the same way before the comparison.
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const const_type& c : constant_list) {
        if (key == c.name) {
            constant = c;
            return true;
        }
    }
    return false;
}

// ---- MODULE blocks ----

// One entry per line: a key, at least one blank, "=", then values separated
// by ":" or ","; the position of a value picks its slot.
bool parser::_scan_module()
{
    // The block and its line record are appended together so that both lists share one index. The
    // reference stays valid because nothing else is appended to module_list until this function
    // returns.
    module_list.emplace_back();
    module_block_type& block = module_list.back();
    module_lines_.push_back({ line_number, {} });

    if (!_chk_region_identifier('{'))
        return true;

    bool name = false;            // a key has been read on this line
    bool equal_expected = false;  // the key's "=" is still to come
    bool comma_expected = false;  // a value was stored since the last separator
    uint32_t column = 0;          // value position: 1 after "=", +1 per separator
    bool region_used = false;
    bool done = false;

    auto name_expected = [this]() {
        _error_head();
        std::cout << "): Expecting name declaration before value or string.";
        return true;
    };
    // Separators move column on without a check, so this test must run before a value is stored at
    // column - 1.
    auto check_position = [this, &column]() {
        if (column <= MAX_MODULE_VALUES)
            return true;
        _error_head();
        std::cout << "): Too many values. An entry holds at most " << MAX_MODULE_VALUES
                  << " values.";
        return false;
    };

    // For "address = 0x100000 : 0x1FFFFF" the key appends a zeroed entry, "=" sets column to 1,
    // the first number goes to arg[0], ":" sets column to 2 and the second number goes to arg[1],
    // leaving arg_count at 2. The newline resets the state for the next key.
    while (!done && ch != END_OF_FILE) {
        if (ch == '"') {
            if (!name || column == 0)
                return name_expected();
            // The memcpy below copies name_ whole, so this limit must stay smaller than a str_arg
            // slot for the text to fit and keep its zero byte. A string takes the slot of its
            // position but does not raise arg_count, which counts numbers and booleans.
            if (!_scan_name(19) || !check_position())
                return true;
            module_type& entry = block.back();
            std::memset(entry.str_arg[column - 1], 0, sizeof entry.str_arg[0]);
            std::memcpy(entry.str_arg[column - 1], name_.data(), name_.size());
            comma_expected = true;
        } else if (_letter() && !name) {
            if (!_scan_const_name())
                return true;
            block.emplace_back();
            module_lines_.back().lines.push_back(line_number);
            module_type& entry = block.back();
            std::memset(&entry, 0, sizeof entry);
            copy_name(entry.name, name_);
            name = true;
            equal_expected = true;
            region_used = true;
            // the character after a key is dropped unseen
            ch = _nextch();
        } else if (_letter()) {
            if (column == 0)
                return name_expected();
            bool b = false;
            if (!_scan_boolean(b) || !check_position())
                return true;
            block.back().arg[column - 1] = b ? 1 : 0;
            if (column > block.back().arg_count)
                block.back().arg_count = column;
            comma_expected = true;
        } else if (_digit()) {
            if (column == 0)
                return name_expected();
            uint32_t value = 0;
            if (!_scan_number(value))
                return _number_error();
            if (!check_position())
                return true;
            block.back().arg[column - 1] = value;
            if (column > block.back().arg_count)
                block.back().arg_count = column;
            comma_expected = true;
        } else if (ch == '=') {
            if (!equal_expected) {
                _error_head();
                std::cout << "): Illegal usage of equal sign.";
                return true;
            }
            ch = _nextch();
            equal_expected = false;
            comma_expected = false;
            ++column;
        } else if (ch == ':' || ch == ',') {
            if (!comma_expected) {
                _error_head();
                std::cout << "): Illegal comma usage.";
                return true;
            }
            ++column;
            comma_expected = false;
            ch = _nextch();
        } else if (ch == '\n' || ch == '#' || ch == '}') {
            // Column 0 means an empty line or a key without "=", and both pass. "a = 1," ends with
            // column 2 and no value stored since the comma, so it is refused, as is "a =".
            if (column != 0 && !comma_expected) {
                _error_head();
                std::cout << "): Comma not allowed before newline.";
                return true;
            }
            // every flag of the line ends with it
            name = false;
            equal_expected = false;
            comma_expected = false;
            column = 0;
            _remove_seperators();
            if (ch == '}')
                done = true;
        } else {
            _error_head();
            std::cout << "): Unknown char found (" << _ch_text() << ").";
            return true;
        }
        _remove_SP_TAB();
    }

    if (!region_used) {
        _error_head();
        std::cout << "): Nothing has been defined.";
        return true;
    }
    // The loop leaves the closing brace in ch for this call to consume. It also stops at the end
    // of the file, and then this call reports the missing brace.
    return !_chk_region_identifier('}');
}

// Entries are zeroed when created, so one without a number in its first position matches value 0.
// The pointer refers to an element of module_list and is valid until that list grows.
const module_block_type* parser::module_search(const char* name, uint32_t value) const
{
    for (const module_block_type& block : module_list)
        for (const module_type& entry : block)
            if (std::strcmp(entry.name, name) == 0 && entry.arg[0] == value)
                return &block;
    return nullptr;
}

bool parser::get_address(uint32_t peID, uint32_t& addr_lo, uint32_t& addr_hi) const
{
    // Both entries must stand in the same block, in either order. If a block has several "address"
    // entries the last one counts. The outputs are written only on a match.
    for (const module_block_type& block : module_list) {
        const module_type* address = nullptr;
        bool id_match = false;
        for (const module_type& entry : block) {
            if (std::strcmp(entry.name, "address") == 0)
                address = &entry;
            else if (std::strcmp(entry.name, "peID") == 0 && entry.arg[0] == peID)
                id_match = true;
        }
        if (address && id_match) {
            addr_lo = address->arg[0];
            addr_hi = address->arg[1];
            return true;
        }
    }
    return false;
}

// The receiving side decodes application, task and sender from the low 20
// bits of the raw address, so every range must start where those bits are 0.
bool parser::_chk_address_map()
{
    struct range { uint32_t peID, lo, hi, values, line; };
    std::vector<range> ranges;
    for (size_t b = 0; b < module_list.size(); ++b) {
        const module_block_type& block = module_list[b];
        // block.size() stands for "no address entry". An index is kept instead of a pointer
        // because the same index finds the entry's line in module_lines_.
        size_t address = block.size();
        const module_type* id = nullptr;
        for (size_t e = 0; e < block.size(); ++e) {
            if (std::strcmp(block[e].name, "address") == 0)
                address = e;
            else if (std::strcmp(block[e].name, "peID") == 0)
                id = &block[e];
        }
        if (address < block.size() && id) {
            const module_type& a = block[address];
            ranges.push_back({ id->arg[0], a.arg[0], a.arg[1], a.arg_count, module_lines_[b].lines[address] });
        }
    }

    bool failed = false;
    // std::hex stays set on the stream, so the saved flags are put back after a hexadecimal
    // message to keep later numbers decimal.
    const std::ios::fmtflags flags = std::cout.flags();
    for (size_t i = 0; i < ranges.size(); ++i) {
        const range& r = ranges[i];
        // a missing upper address would read as 0
        if (r.values < 2) {
            std::cout << "\n*** Parsing ERROR(" << r.line << "): The address of PE#" << r.peID
                      << " has no upper address. Usage: address = <lower> : <upper>.";
            return true;
        }
        if (r.hi < r.lo) {
            std::cout << "\n*** Parsing ERROR PE#" << r.peID << ":" << " low address (0x" << std::hex
                      << r.lo << ")" << " is higher than high address (0x" << r.hi << ").";
            std::cout.flags(flags);
            return true;
        }
        // Comparing with earlier ranges alone covers each pair once, and those have already passed
        // the order check above. Both ends are inclusive: 0x100000 to 0x1FFFFF and 0x200000 to
        // 0x2FFFFF do not overlap, but an upper end of 0x200000 would. One overlap is reported per
        // range, and the scan goes on to report those of later ranges.
        for (size_t j = 0; j < i; ++j) {
            if (r.lo <= ranges[j].hi && ranges[j].lo <= r.hi) {
                std::cout << "\n*** Parsing ERROR: address overlap between PE#" << r.peID
                          << " and PE#" << ranges[j].peID << ".";
                failed = true;
                break;
            }
        }
    }
    if (failed)
        return true;
    for (const range& r : ranges) {
        // 0x300000 leaves 0 under the mask and passes; 0x380000 leaves 0x80000 and is refused.
        // Upper addresses are not tested this way.
        if ((r.lo & 0xFFFFFu) != 0) {
            std::cout << "\n*** Parsing ERROR PE#" << r.peID << ":" << " low address (0x" << std::hex
                      << r.lo << ")" << " must have its low 20 bits zero (a multiple of 0x100000).";
            std::cout.flags(flags);
            return true;
        }
    }
    return false;
}

// ---- APPLICATION blocks ----

bool parser::_scan_application()
{
    // Each block is allocated on its own, so its address, by which block_line and task_line find
    // it, does not change when the list grows.
    application_list.push_back(std::make_unique<application_DB_type>());
    application_lines_.push_back({ line_number, {} });
    application_DB_type& app = *application_list.back();
    std::memset(app.name, 0, sizeof app.name);
    app.maxID = 0;
    // _scan_edge writes only the pairs that are declared, so a zero in the first plane has to mean
    // "no edge" from the start.
    std::memset(app.dependency_DB, 0, sizeof app.dependency_DB);

    if (!_chk_region_identifier('{'))
        return true;

    enum { NAME = 0, TASK = 1, RESOURCE = 2, EDGE = 3 };
    bool done = false;
    while (!done && ch != END_OF_FILE) {
        // The word is read before any brace is looked for, so a block needs at least one
        // declaration: in an empty one the "}" itself is taken as an unknown word and refused.
        uint32_t id = 0;
        const bool known = _scan_symbol(sym_application, id);
        _remove_SP_TAB();
        if (!known) {
            // the word is upper-cased: priority: is named by P
            _error_head();
            std::cout << "):" << " Illegal declaration (" << word_[0] << ")."
                      << " Usage: [ task: | resource: | edge: ] .\n";
            return true;
        }
        if (id == NAME) {
            // An empty first character can stand for "no name yet" because _scan_name refuses
            // empty names.
            if (app.name[0] != '\0') {
                _error_head();
                std::cout << "):" << " An application name (" << app.name
                          << ") has already been defined.";
                return true;
            }
            if (!_scan_name(MAX_NAME_LENGTH))
                return true;
            copy_name(app.name, name_);
        } else if (id == TASK || id == RESOURCE) {
            const uint32_t line = line_number;
            arg_type values{};
            if (_scan_arg_list(id == TASK, values, app))
                return true;
            (id == TASK ? app.task : app.resource).push_back(values);
            // Added only after the line was read without error, so lines[k] belongs to
            // app.task[k]. The number was taken before the scan, and RESOURCE: lines record none.
            if (id == TASK)
                application_lines_.back().lines.push_back(line);
        } else if (_scan_edge(app)) {
            return true;
        }
        _remove_seperators();
        if (ch == '}')
            done = true;
    }
    if (!done) {
        _error_head();
        std::cout << "): Unexpected end of file.";
        return true;
    }
    ch = _nextch();
    _remove_seperators();
    return false;
}

// A comma-separated list of numbers up to the end of the line. A RESOURCE:
// line allows no blank before a comma or a comment.
bool parser::_scan_arg_list(bool task_line, arg_type& values, application_DB_type& app)
{
    const uint32_t expected = task_line ? _NO_OF_TASK_ARGUMENTS : _NO_OF_RES_ARGUMENTS;
    auto count_error = [this, task_line, expected]() {
        _error_head();
        if (task_line)
            std::cout << "):" << " Illegal task declaration. Number of arguments must be "
                      << expected << ".";
        else
            std::cout << "):" << " Illegal resource requirement declaration."
                      << " Number of arguments must be " << expected << ".";
        return true;
    };

    uint32_t count = 0;
    bool line_ended = false;
    while (_digit()) {
        uint32_t value = 0;
        if (!_scan_number(value))
            return _number_error();
        // The first value of a TASK: line feeds maxID: lines starting with 3, 7 and 5 leave it at
        // 7.
        if (task_line && count == 0 && value > app.maxID)
            app.maxID = value;
        // The first test enforces the count given to the constructor; the second bounds the index
        // into values.arg even if that count is larger.
        if (count >= expected || count >= MAX_MODULE_VALUES)
            return count_error();
        values.arg[count++] = value;
        if (task_line) {
            _remove_SP_TAB();
        } else if (ch == ' ' || ch == '\t') {
            // blanks at the end of the line are ignored, before a comma or a
            // comment they are refused
            const char blank = ch;
            _remove_SP_TAB();
            if (ch != '\n' && ch != END_OF_FILE) {
                _error_head();
                std::cout << "): Expecting comma." << " Found: " << blank;
                return true;
            }
        }
        if (ch == '\n' || ch == '#') {
            line_ended = true;
            break;
        }
        // Only a newline or "#" ends the list properly. A closing brace on the same line, or the
        // end of the file right after the last number, is therefore refused here.
        if (ch != ',') {
            _error_head();
            std::cout << "): Expecting comma." << " Found: " << _ch_text();
            return true;
        }
        ch = _nextch();
        _remove_SP_TAB();
    }
    // Reached without line_ended when no digit stands where a number is due: an empty list, or a
    // comma with nothing after it, as in "1,2,".
    if (!line_ended) {
        _error_head();
        std::cout << "):" << " Expecting decimal or hex number. Found: " << _ch_text();
        return true;
    }
    if (count != expected)
        return count_error();
    return false;
}

// prec --> (transaction, transfer_size) --> succ; the arrows are any run of
// blanks, tabs, "-" and ">".
bool parser::_scan_edge(application_DB_type& app)
{
    auto expect_number = [this]() {
        if (_digit())
            return true;
        _error_head();
        std::cout << "):" << " Expecting decimal or hex number. Found: " << _ch_text();
        return false;
    };
    auto number = [this](uint32_t& value) {
        if (_scan_number(value))
            return true;
        _number_error();
        return false;
    };
    // The run may be empty, so "2(WRITE,64)5" reads the same as the form with arrows.
    auto skip_arrow = [this]() {
        while (ch == ' ' || ch == '\t' || ch == '-' || ch == '>')
            ch = _nextch();
    };

    uint32_t prec = 0, transaction = 0, transfer_size = 0, succ = 0;
    if (!expect_number() || !number(prec))
        return true;
    skip_arrow();
    if (ch != '(') {
        _error_head();
        std::cout << "): Expecting (.";
        return true;
    }
    ch = _nextch();
    _remove_SP_TAB();
    // an unknown transaction word has no text of its own
    if (!_scan_symbol(sym_transaction, transaction))
        return true;
    _remove_SP_TAB();
    if (ch != ',') {
        _error_head();
        std::cout << "): Expecting comma." << " Found: " << _ch_text();
        return true;
    }
    ch = _nextch();
    _remove_SP_TAB();
    if (!expect_number() || !number(transfer_size))
        return true;
    _remove_SP_TAB();
    if (ch != ')') {
        _error_head();
        std::cout << "): Expecting )." << " Found: " << _ch_text();
        return true;
    }
    ch = _nextch();
    skip_arrow();
    if (!expect_number() || !number(succ))
        return true;
    _remove_SP_TAB();
    // This must come before the writes below, which use both numbers as indexes. The numbers are
    // not compared with the tasks read so far, so an edge may stand before the TASK: lines it
    // refers to.
    if (prec >= MAX_TASK_SLOTS || succ >= MAX_TASK_SLOTS) {
        _error_head();
        std::cout << "): Value out of range.";
        return true;
    }
    // The successor picks the row and the predecessor the column. "2 --> (WRITE, 64) --> 5" sets
    // [0][5][2] to 1, [1][5][2] to 1 for WRITE and [2][5][2] to 64. Declaring the same pair again
    // overwrites the earlier values.
    app.dependency_DB[0][succ][prec] = 1;
    app.dependency_DB[1][succ][prec] = transaction;
    app.dependency_DB[2][succ][prec] = transfer_size;
    return false;
}

const application_DB_type& parser::get_app_DB(uint32_t i) const
{
    if (i >= application_list.size()) {
        std::cout << "\n*** FATAL ERROR in parser::get_app_DB() :" << " Index out of range.\n";
        vesk_error_exit();
    }
    return *application_list[i];
}

uint32_t parser::block_line(const module_block_type* block) const
{
    // Blocks are told apart by address and not by content, so a copy of a block gives 0. The index
    // found is valid for module_lines_ because the two lists grow together.
    for (size_t b = 0; b < module_list.size(); ++b)
        if (&module_list[b] == block)
            return module_lines_[b].block;
    return 0;
}

uint32_t parser::block_line(const application_DB_type* app) const
{
    for (size_t a = 0; a < application_list.size(); ++a)
        if (application_list[a].get() == app)
            return application_lines_[a].block;
    return 0;
}

uint32_t parser::task_line(const application_DB_type* app, size_t k) const
{
    for (size_t a = 0; a < application_list.size(); ++a)
        if (application_list[a].get() == app)
            return k < application_lines_[a].lines.size() ? application_lines_[a].lines[k] : 0;
    return 0;
}
