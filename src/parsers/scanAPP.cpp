#include "parsers/scanAPP.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "rtos/vesk_exit.h"

namespace {

// "%": one or more blanks or tabs; "?": an argument; anything else literal.
const char* const PATTERNS[] = {
    "HYPERPERIOD?",
    "TOLERABLE_TIMING_PENALTY?",
    // "(?" "?)" is split so that it is not read as a trigraph
    "TASK:%(?" "?)%TTYPE:?EPST:?DTYPE:?DEADLINE:?",
    "EDGE:%(?" "?)%-->%(?" "?)%ETYPE:?",
};

// Argument codes: the question marks numbered from 1 in table order.
struct argument_table {
    // The second dimension must exceed the longest pattern, since the constructor writes at the
    // pattern's own positions without a bound check. The TASK pattern is the longest at 41
    // characters.
    uint8_t code[4][45];
    argument_table() : code{}
    {
        uint8_t next = 1;
        for (uint32_t p = 0; p < 4; ++p)
            for (uint32_t j = 0; PATTERNS[p][j] != '\0'; ++j)
                if (PATTERNS[p][j] == '?')
                    code[p][j] = next++;
    }
};
const argument_table ARGUMENTS;

// A file number is stored one higher, so tasks occupy slots 1 to 74 and slot 0 is never filled.
// Messages about stored tasks subtract 1 to get back to the number in the file.
constexpr uint32_t MAX_FILE_TASK = 73;      // file task numbers 0 to 73
constexpr uint64_t MAX_CYCLES = 0xFFFFFFFFull;
constexpr uint64_t CYCLES_PER_UNIT = 1000000;

// a < b for two exact decimals of at most 8 digits
bool decimal_less(const decimal_type& a, const decimal_type& b)
{
    // With at most 8 digits the product stays below 10^16, far inside 64 bits.
    const uint64_t scale = 100000000;  // 10^8 brings both to 8 decimal places
    return decimal_times(a, scale) < decimal_times(b, scale);
}

} // namespace

scanAPP::scanAPP() : lexical_reader(true) {}

char scanAPP::instruction_table(uint32_t pattern, uint32_t position) const
{
    if (pattern >= no_of_instructions || position >= std::strlen(PATTERNS[pattern]))
        return '\0';
    return PATTERNS[pattern][position];
}

// Positions that hold no argument give 0, which falls to the default case of argument_decoding and
// does nothing.
uint8_t scanAPP::argument_decoding_switch(uint32_t pattern, uint32_t position) const
{
    if (pattern >= no_of_instructions || position >= PATTERN_POSITIONS)
        return 0;
    return ARGUMENTS.code[pattern][position];
}

void scanAPP::scan(const char* filename)
{
    line_number = 1;
    if (!_open_stream(filename)) {
        std::cout << "\n** Cannot open task graph : " << filename << ".\n";
        std::cout << "\n*** Parser Error: couldn't open " << filename << " for reading.\n";
        vesk_error_exit();
    }
    // One object reads several files in turn, so the state of the previous file is cleared here.
    // new_application must run before the first scan_line, because it sets p_app, through which
    // all values are stored.
    declared_hyperperiod = false;
    declared_timing_penalty = false;
    new_application(filename);
    taskID = prec_taskID = succ_taskID = 0;
    edges.clear();

    ch = _nextch();
    while (ch != END_OF_FILE) {
        _remove_seperators();
        // Skipping separators can reach the end of the file, for example after the last statement.
        // Without this second test scan_line would start on END_OF_FILE and report an unknown
        // character.
        if (ch == END_OF_FILE)
            break;
        scan_line();
    }
    _closefile();

    if (!declared_hyperperiod) {
        std::cout << "\n*** Parser Error: Task graph " << filename << " declares no HYPERPERIOD.\n";
        vesk_error_exit();
    }
    if (!declared_timing_penalty) {
        std::cout << "\n*** Parser Error: Task graph " << filename
                  << " declares no TOLERABLE_TIMING_PENALTY.\n";
        vesk_error_exit();
    }
    check_edges();
    set_application_deadline();
}

void scanAPP::new_application(const char* filename)
{
    // The length is tested before the record is added, since the strcpy below copies the whole
    // path without a bound.
    if (std::strlen(filename) > MAX_NAME_LENGTH) {
        std::cout << "\n*** Parser Error: Task graph path " << filename << " is longer than "
                  << MAX_NAME_LENGTH << " characters.\n";
        vesk_error_exit();
    }
    // Records are held by pointer, so p_app and references handed out by get_DB stay valid when
    // the vector grows for a later file.
    app_DB.push_back(std::make_unique<app_DB_type>());
    p_app = app_DB.back().get();
    std::memset(p_app, 0, sizeof *p_app);
    std::strcpy(p_app->name, filename);
    // The record gets the number before the increment, while task names use the one after it. In
    // the first file the record has appID 0 and file task 0 is named "1_1".
    p_app->appID = static_cast<float>(appID);
    ++appID;
}

// The four patterns are followed in parallel over the same characters; after
// position 1 at most one of them is still valid.
void scanAPP::scan_line()
{
    bool valid[4] = { true, true, true, true };
    for (uint32_t j = 0;; ++j) {
        bool matched = false;
        bool advanced = false;  // ch already stands on the next character
        for (uint32_t p = 0; p < no_of_instructions; ++p) {
            if (!valid[p])
                continue;
            const char c = instruction_table(p, j);
            if (c == '\0')
                return;
            if (c == '%') {
                // without blanks the next character is skipped; a newline
                // is not, since a statement never spans lines
                if (_remove_SP_TAB())
                    advanced = true;
                else if (ch == '\n') {
                    valid[p] = false;
                    continue;
                }
                matched = true;
            } else if (c == '?') {
                _remove_SP_TAB();
                argument_decoding(p, j);
                _remove_SP_TAB();
                matched = true;
                advanced = true;
                break;
            } else if (c == ch) {
                matched = true;
            } else {
                valid[p] = false;
            }
        }
        if (!matched) {
            std::cout << "\n        Error(" << line_number << ") : unknown found, starting from '"
                      << _ch_text() << "'. Parsing will be terminated\n";
            where_exit();
        }
        if (!advanced)
            ch = _nextch();
    }
}

void scanAPP::argument_error(const std::string& text)
{
    std::cout << "\nError(" << line_number << ") : " << text << " Parsing will be terminated\n";
    where_exit();
}

// The Error(<line>) texts name neither the file nor what their number is.
void scanAPP::where_exit() const
{
    std::cout << "*** Parser Error: Task graph " << p_app->name << ", line " << line_number << ".\n";
    vesk_error_exit();
}

// Reads the argument at ch and stores it in the current record. Codes 5 to 8 write to the task
// chosen by code 4, and code 13 writes to the edge chosen by codes 10 and 12. A failed read ends
// the run through argument_error, so no case needs to undo a partial statement.
void scanAPP::argument_decoding(uint32_t pattern, uint32_t position)
{
    uint32_t number = 0;
    float fraction = 0;
    decimal_type exact{ 0, 0 };
    const std::string path = p_app->name;

    switch (argument_decoding_switch(pattern, position)) {
    case 1:
        if (declared_hyperperiod)
            argument_error(" HYPERPERIOD already declared once.");
        if (!scan_float(fraction, exact))
            argument_error(" Unknown found or value out of range for HYPERPERIOD.");
        // Tested in 64 bits before the cast below, which would otherwise drop the high bits. A
        // period of 0.05 gives 50000 cycles, while 4295 gives 4295000000 and is refused.
        if (decimal_times(exact, CYCLES_PER_UNIT) > MAX_CYCLES)
            argument_error(" HYPERPERIOD of " + path + " is out of range: more than 4294967295 cycles.");
        p_app->period = fraction;
        p_app->period_exact = exact;
        p_app->period_cycles = static_cast<uint32_t>(decimal_times(exact, CYCLES_PER_UNIT));
        declared_hyperperiod = true;
        break;
    case 2:
        if (declared_timing_penalty)
            argument_error(" TOLERABLE_TIMING_PENALTY already declared once.");
        if (!scan_float(fraction, exact))
            argument_error(" Unknown found or value out of range for TOLERABLE_TIMING_PENALTY.");
        if (decimal_times(exact, 1) < 1)
            argument_error(" TOLERABLE_TIMING_PENALTY of " + path + " is below 1.");
        p_app->timing_penalty = fraction;
        p_app->timing_penalty_exact = exact;
        declared_timing_penalty = true;
        break;
    case 3:
        // The first number of the pair must be readable but is then dropped; only the second one
        // identifies the task. The same holds for codes 9 and 11.
        if (!_scan_number(number))
            argument_error(" Unknown found or value out of range for TASK (ID#1).");
        break;
    case 4: {
        if (!_scan_number(number) || number > MAX_FILE_TASK)
            argument_error(" Unknown found or value out of range for TASK (ID#2).");
        // A second TASK line with the same number selects the same slot again, and its values
        // replace the earlier ones.
        taskID = number + 1;
        if (taskID > p_app->maxID)
            p_app->maxID = taskID;
        task_DB_type& task = p_app->task_DB[taskID];
        task.used = true;
        std::snprintf(task.name, sizeof task.name, "%u_%u", taskID, appID);
        break;
    }
    case 5:
        if (!_scan_number(number) || number >= MAX_TYPES)
            argument_error(" Unknown found or value out of range for TTYPE.");
        p_app->task_DB[taskID].ttype = number;
        break;
    case 6:
        if (!_scan_number(number))
            argument_error(" Unknown found or value out of range for EPST.");
        p_app->task_DB[taskID].epst = number;
        break;
    case 7:
        // The position in the list is the stored value: NON gives 0 and HARD gives 1. Reordering
        // the list changes what is stored in dtype.
        if (!scan_operator({ "NON", "HARD" }, number))
            argument_error(" Unknown mnemonic found for DTYPE.");
        p_app->task_DB[taskID].dtype = number;
        break;
    case 8:
        if (!scan_float(fraction, exact))
            argument_error(" Unknown found or value out of range for DEADLINE.");
        // set_application_deadline casts the latest deadline to 32 bits without a test of its own
        // and relies on this one.
        if (decimal_times(exact, CYCLES_PER_UNIT) > MAX_CYCLES)
            argument_error(" DEADLINE of " + path + " is out of range: more than 4294967295 cycles.");
        p_app->task_DB[taskID].deadline = fraction;
        p_app->task_DB[taskID].deadline_exact = exact;
        break;
    case 9:
        if (!_scan_number(number))
            argument_error(" Unknown found or value out of range for PRECEEDING EDGE taskID 1.");
        break;
    case 10:
        if (!_scan_number(number) || number > MAX_FILE_TASK)
            argument_error(" Unknown found or value out of range for PRECEEDING EDGE taskID 2.");
        prec_taskID = number + 1;
        break;
    case 11:
        if (!_scan_number(number))
            argument_error(" Unknown found or value out of range for SUCEEDING EDGE taskID 1.");
        break;
    case 12:
        if (!_scan_number(number) || number > MAX_FILE_TASK)
            argument_error(" Unknown found or value out of range for SUCCEEDING EDGE taskID 2.");
        succ_taskID = number + 1;
        // The successor is the first index and the predecessor the second, here and in etype_DB. A
        // repeated edge sets the same cell again, and its later ETYPE replaces the earlier one.
        p_app->dependency_DB[succ_taskID][prec_taskID] = 1;
        edges.push_back({ line_number, prec_taskID, succ_taskID });
        break;
    case 13:
        if (!_scan_number(number) || number >= MAX_TYPES)
            argument_error(" Unknown found or value out of range for ETYPE.");
        p_app->etype_DB[succ_taskID][prec_taskID] = number;
        break;
    default:
        break;
    }
}

// Digits and at most one decimal point, leading zeros not counted. The float
// is the digits' integer, summed digit by digit from the left, divided by the
// power of ten of the digits after the point; the exact value keeps the digits.
bool scanAPP::scan_float(float& value, decimal_type& exact)
{
    value = 0;
    exact = { 0, 0 };
    _remove_leading_zeros();
    char digits[8];
    uint32_t count = 0;
    bool point = false;
    uint32_t before_point = 0;
    for (;;) {
        if (ch == '.') {
            if (point) {
                std::cout << "\n*** Error(" << line_number << ") : "
                          << " Decimal seperator already specified." << " Parsing will be terminated\n";
                where_exit();
            }
            point = true;
            before_point = count;
        } else if (_digit()) {
            if (count == 8)
                return false;
            digits[count++] = ch;
        } else {
            break;
        }
        ch = _nextch();
    }
    if (!point)
        before_point = count;
    // the integer of all digits, then one division by 10^(digits after the
    // point): 0.05 is the float nearest to 0.05
    // powers of ten up to 10^8 are exact in single precision
    auto power_of_ten = [](uint32_t exp) {
        float p = 1.0f;
        while (exp-- > 0)
            p *= 10.0f;
        return p;
    };
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t d = static_cast<uint32_t>(digits[i] - '0');
        value += static_cast<float>(d) * power_of_ten(count - 1 - i);
        exact.mantissa = exact.mantissa * 10 + d;
    }
    exact.scale = count - before_point;
    value /= power_of_ten(exact.scale);
    return true;
}

// The mnemonics are followed in parallel, one character per step; one that is
// complete where the character continues no other is the result.
bool scanAPP::scan_operator(const std::vector<const char*>& mnemonics, uint32_t& index)
{
    std::vector<bool> live(mnemonics.size(), true);
    for (size_t k = 0;; ++k) {
        bool continues = false;
        bool complete = false;
        uint32_t completed = 0;
        for (size_t m = 0; m < mnemonics.size(); ++m) {
            if (!live[m])
                continue;
            if (mnemonics[m][k] == '\0') {
                complete = true;
                completed = static_cast<uint32_t>(m);
            } else if (mnemonics[m][k] == ch) {
                continues = true;
            }
        }
        // Continuing wins over complete, so the longest mnemonic is taken, and a finished shorter
        // one is dropped before k can pass its terminator. For "HARD" the H drops NON, and after
        // the D the step with k = 4 returns 1. "NONE" returns 0 with ch on the E, which scan_line
        // then rejects because the pattern goes on with DEADLINE.
        if (continues) {
            for (size_t m = 0; m < mnemonics.size(); ++m)
                if (live[m] && mnemonics[m][k] != ch)
                    live[m] = false;
            ch = _nextch();
        } else if (complete) {
            index = completed;
            return true;
        } else {
            return false;
        }
    }
}

void scanAPP::set_application_deadline()
{
    // The application's deadline is the largest one among its tasks. Single tasks may have a
    // deadline of zero as long as another has more; the run ends when there is no task or all
    // deadlines are zero.
    const task_DB_type* latest = nullptr;
    for (uint32_t t = 0; t <= p_app->maxID && t < MAX_TASK_SLOTS; ++t) {
        const task_DB_type& task = p_app->task_DB[t];
        if (task.used && (!latest || decimal_less(latest->deadline_exact, task.deadline_exact)))
            latest = &task;
    }
    if (!latest || latest->deadline_exact.mantissa == 0) {
        std::cout << "\n*** Parser Error: Application " << p_app->name << " has zero-deadline.\n";
        vesk_error_exit();
    }
    p_app->deadline = latest->deadline;
    p_app->deadline_exact = latest->deadline_exact;
    p_app->deadline_cycles = static_cast<uint32_t>(decimal_times(latest->deadline_exact, CYCLES_PER_UNIT));
}

// A TASK statement may follow the edges that name its task, so both checks
// wait for the end of the file.
void scanAPP::check_edges() const
{
    for (const edge_line& e : edges) {
        for (uint32_t t : { e.prec, e.succ }) {
            if (!p_app->task_DB[t].used) {
                std::cout << "\n*** Parser Error: Task graph " << p_app->name << ", line " << e.line
                          << ": EDGE names task " << t - 1 << ", which no TASK: declares.\n";
                vesk_error_exit();
            }
        }
    }
    // reach[p][s]: a path of edges leads from stored task p to stored task s
    bool reach[MAX_TASK_SLOTS][MAX_TASK_SLOTS] = {};
    for (uint32_t s = 0; s < MAX_TASK_SLOTS; ++s)
        for (uint32_t p = 0; p < MAX_TASK_SLOTS; ++p)
            reach[p][s] = p_app->dependency_DB[s][p] != 0;
    for (uint32_t k = 0; k < MAX_TASK_SLOTS; ++k)
        for (uint32_t p = 0; p < MAX_TASK_SLOTS; ++p)
            if (reach[p][k])
                for (uint32_t s = 0; s < MAX_TASK_SLOTS; ++s)
                    reach[p][s] = reach[p][s] || reach[k][s];
    // The cycle named comes from the graph alone, whatever the order of the
    // lines: task t is the lowest numbered one on any cycle, the edge the
    // one from t to the lowest numbered successor s that leads back to t
    // (s = t for an edge to itself), the line the first that writes it.
    for (uint32_t t = 1; t < MAX_TASK_SLOTS; ++t) {
        if (!reach[t][t])
            continue;
        uint32_t s = t;  // a successor below t would be on a cycle too
        while (p_app->dependency_DB[s][t] == 0 || !reach[s][t])
            ++s;
        uint32_t line = 0;
        for (const edge_line& e : edges) {
            if (e.prec == t && e.succ == s) {
                line = e.line;
                break;
            }
        }
        std::cout << "\n*** Parser Error: Task graph " << p_app->name << ", line " << line
                  << ": a cycle of EDGEs through task " << t - 1 << ".\n";
        vesk_error_exit();
    }
}

const app_DB_type& scanAPP::get_DB(uint32_t index) const
{
    if (index >= app_DB.size()) {
        std::cout << "\n*** FATAL ERROR in scanAPP::get_DB() :" << " Index out of range.\n";
        vesk_error_exit();
    }
    return *app_DB[index];
}
