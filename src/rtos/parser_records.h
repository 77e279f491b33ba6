// Records filled by the input readers and read by the set-up.
#pragma once

#include <cstdint>
#include <vector>

// Limits shared by the readers and the model.
constexpr uint32_t MAX_TASK_SLOTS = 75;   // stored task numbers 1 to 74, slot 0 unused
constexpr uint32_t MAX_TYPES = 100;       // task types and edge types
constexpr uint32_t MAX_NAME_LENGTH = 49;  // characters of a name field (char[50])
constexpr uint32_t MAX_MODULE_VALUES = 20;

// ---- configuration file ----

// One constant declaration.
struct const_type {
    char name[50];      // upper case
    char str_arg[50];   // value of a quoted name, empty otherwise
    uint32_t val_arg;   // value of a number or boolean word (1/0), 0 otherwise
};

// One entry (one line) of a MODULE block; slot k holds the value at position k+1.
struct module_type {
    char name[50];          // key as written
    char str_arg[100][20];  // quoted names
    uint32_t arg[MAX_MODULE_VALUES];  // numbers and booleans
    uint32_t arg_count;     // highest position holding a number or boolean, 0 for none
};

// A MODULE block: its entries in line order.
typedef std::vector<module_type> module_block_type;

// The values of one TASK: or RESOURCE: line, from slot 0 on; the rest 0.
struct arg_type {
    uint32_t arg[MAX_MODULE_VALUES];
};

// One APPLICATION block.
struct application_DB_type {
    char name[50];
    uint32_t maxID;                  // largest first value of the TASK: lines
    std::vector<arg_type> task;      // TASK: lines in order
    std::vector<arg_type> resource;  // RESOURCE: lines in order
    // [0][succ][prec] 1 for an edge, [1] its transaction (0 NULL, 1 WRITE,
    // 2 READ, 3 RESPONSE), [2] its transfer size
    uint32_t dependency_DB[3][MAX_TASK_SLOTS][MAX_TASK_SLOTS];
};

// ---- task-graph file ----

// A decimal fraction exactly as written: mantissa / 10^scale (at most 8 digits).
struct decimal_type {
    uint32_t mantissa;
    uint32_t scale;
};

// value × factor, exact when the product is whole, otherwise truncated toward
// zero. With factor 1,000,000 it turns a time in ms into 1 ns clock cycles
// (0.0001 gives exactly 100); with a cycle count it scales that count by the
// value (WCET = BCET × timing penalty).
inline uint64_t decimal_times(const decimal_type& d, uint64_t factor)
{
    uint64_t div = 1;
    for (uint32_t i = 0; i < d.scale; ++i)
        div *= 10;
    // mantissa < 10^8 and a factor of 32 bits keep the product below 2^59
    return static_cast<uint64_t>(d.mantissa) * factor / div;
}

// One task of a task graph.
struct task_DB_type {
    bool used;
    char name[50];          // "<stored number>_<file position from 1>"
    uint32_t ttype;         // task type, below 100
    uint32_t epst;
    uint32_t dtype;         // 0 NON, 1 HARD
    float deadline;
    decimal_type deadline_exact;
};

// One application (one task-graph file).
struct app_DB_type {
    char name[50];          // the file path as given
    float appID;            // position among the task-graph files, from 0
    float period;           // HYPERPERIOD
    float deadline;         // largest task deadline
    float timing_penalty;   // TOLERABLE_TIMING_PENALTY
    uint32_t maxID;         // largest stored task number, 0 without tasks
    task_DB_type task_DB[MAX_TASK_SLOTS];
    uint32_t dependency_DB[MAX_TASK_SLOTS][MAX_TASK_SLOTS];  // [succ][prec] 1 for an edge
    uint32_t etype_DB[MAX_TASK_SLOTS][MAX_TASK_SLOTS];       // [succ][prec] edge type
    // The same values exactly as written, and the two cycle counts of the
    // model (value × 1,000,000, checked to fit in 32 bits).
    decimal_type period_exact;
    decimal_type deadline_exact;
    decimal_type timing_penalty_exact;
    uint32_t period_cycles;
    uint32_t deadline_cycles;
};

// ---- resource and communication files ----

// One processor type (one resource file).
struct rsc_DB_type {
    char rscName[50];
    uint32_t rscID;             // processor type number
    uint32_t rscCount;          // rows of the type table
    uint32_t freq;
    uint32_t ExeCyc[MAX_TYPES]; // per task type: execution figure × 1000 / freq
    uint32_t DynPwr[MAX_TYPES];
    bool Exable[MAX_TYPES];
};

// One communication file.
struct cmm_DB_type {
    uint32_t cmmID;
    uint32_t cmmCount;
    uint32_t cmmCyc[MAX_TYPES]; // per edge type: data words of a transfer
};
