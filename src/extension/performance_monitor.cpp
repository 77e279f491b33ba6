#include "extension/performance_monitor.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "extension/stream_format_guard.h"
#include "extension/time_text.h"
#include "rtos/vesk_exit.h"

namespace {

// Saves a shared stream's formatting and writes with the defaults meanwhile.
class format_guard : public stream_format_guard {
public:
    explicit format_guard(std::ostream& os)
        : stream_format_guard(os, std::ios_base::dec | std::ios_base::skipws)
    {
        os.precision(6);
    }
};

// Writes a tab and the number in decimal at p; returns the end.
char* put_column(char* p, unsigned value)
{
    *p++ = '\t';
    return std::to_chars(p, p + 10, value).ptr;
}

// Writes one memory-profile row at p: the time, the program, data and total
// memory of every element, a newline; returns the end.
char* put_memory_row(char* p, const std::string& time, const std::vector<unsigned>& prg,
                     const std::vector<unsigned>& data)
{
    p = std::copy(time.begin(), time.end(), p);
    for (std::size_t i = 0; i < prg.size(); ++i) {
        p = put_column(p, prg[i]);
        p = put_column(p, data[i]);
        p = put_column(p, static_cast<unsigned>(prg[i] + data[i]));
    }
    *p++ = '\n';
    return p;
}

} // namespace

// Passes every character on to the log's own buffer, unbuffered, and counts
// those it took. Every writer of the log goes through it, so a count that
// moved since the last table line means something else was written there;
// this holds on a pipe or a FIFO too, which have no position.
class performance_monitor::write_counter : public std::streambuf {
public:
    explicit write_counter(std::streambuf* target) : target_(target) {}
    std::streambuf* target() const { return target_; }
    uint64_t written() const { return written_; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (traits_type::eq_int_type(target_->sputc(traits_type::to_char_type(c)), traits_type::eof()))
            return traits_type::eof();
        ++written_;
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        const std::streamsize put = target_->sputn(s, n);
        written_ += static_cast<uint64_t>(put);
        return put;
    }
    int sync() override { return target_->pubsync(); }

private:
    std::streambuf* target_;
    uint64_t written_ = 0;
};

performance_monitor::performance_monitor(sc_core::sc_module_name name_, unsigned PEcount_,
                                         unsigned AppCount_, std::ostream* logFile_,
                                         std::ostream* memFile_)
    : sc_core::sc_module(name_), clock("clock"), PEcount(PEcount_), AppCount(AppCount_),
      Itrcount(0), logFile(nullptr), memFile(memFile_), trackDeadline(AppCount_, false),
      pe_DB(PEcount_, pe_DB_type{ true, 0.0, 0 }), iotask_DB(PEcount_, iotask_DB_type{ 0, {} }),
      prg_memory(PEcount_, 0), data_memory(PEcount_, 0), offset_time(sc_core::SC_ZERO_TIME),
      prvPlotTime(sc_core::SC_ZERO_TIME), prvPrgMem(PEcount_, 0), prvDataMem(PEcount_, 0),
      doMemEntry(false), sample_phase(0), busy_counted(PEcount_, 0), io_counted(PEcount_, 0)
{
    SC_METHOD(update_monitor_DB);
    sensitive << clock.pos();
    dont_initialize();

    if (memFile)
        write_memory_header(*memFile);
    take_log(logFile_);
    if (logFile)
        write_utilization_header(*logFile, "PE#");
}

performance_monitor::~performance_monitor() { release_log(); }

// The log's writers go through the counter from here on; the stream keeps
// its state.
void performance_monitor::take_log(std::ostream* log)
{
    if (!log)
        return;
    log_counter = std::make_unique<write_counter>(log->rdbuf());
    logFile = log;
    const std::ios_base::iostate state = logFile->rdstate();
    logFile->rdbuf(log_counter.get());
    logFile->clear(state);
    table_end = 0;
}

void performance_monitor::release_log()
{
    if (!logFile)
        return;
    const std::ios_base::iostate state = logFile->rdstate();
    logFile->rdbuf(log_counter->target());
    logFile->clear(state);
    log_counter.reset();
    logFile = nullptr;
}

// Trace lines in the element log end without a line end: a table line that
// follows anything but the table itself starts a line of its own. Only the
// set log is counted; a table line to another stream starts where it is.
void performance_monitor::start_table_line(std::ostream& os)
{
    if (&os == logFile && log_counter->written() != table_end)
        os << "\n";
}

void performance_monitor::end_table_line(std::ostream& os)
{
    if (&os == logFile)
        table_end = log_counter->written();
}

void performance_monitor::write_utilization_header(std::ostream& os, const char* column)
{
    format_guard guard(os);
    start_table_line(os);
    os << "PE Utilization:" << "\n" << "Profile\t";
    for (unsigned i = 0; i < PEcount; ++i)
        os << column << i << "\t";
    os << "\n";
    end_table_line(os);
}

void performance_monitor::write_memory_header(std::ostream& os)
{
    format_guard guard(os);
    os << "Memory Profile: Platform Architecture " << Itrcount << "\n\n";
    os << "Time";
    for (unsigned i = 0; i < PEcount; ++i)
        os << "\tPE#" << i << "PM\t" << "PE#" << i << "DM\tPE#" << i << "TM";
    os << "\n";
}

void performance_monitor::set_logFile(std::ostream* logFile_)
{
    if (logFile_ != logFile) {
        release_log();
        take_log(logFile_);
    }
    if (logFile)
        write_utilization_header(*logFile, "PEU#");
}

void performance_monitor::set_memFile(std::ostream* memFile_)
{
    memFile = memFile_;
    if (memFile)
        write_memory_header(*memFile);
}

void performance_monitor::initialize(unsigned Itrcount_)
{
    for (unsigned a = 0; a < AppCount; ++a)
        trackDeadline[a] = false;
    for (unsigned i = 0; i < PEcount; ++i) {
        pe_DB[i] = pe_DB_type{ true, 0.0, 0 };
        data_memory[i] = 0;
        prvPrgMem[i] = 0;
        prvDataMem[i] = 0;
        iotask_DB[i] = iotask_DB_type{ 0, {} };
        busy_counted[i] = io_counted[i] = samples_taken();
    }
    Itrcount = Itrcount_;
    doMemEntry = false;
    prvPlotTime = sc_core::SC_ZERO_TIME;
}

// The book is sampled two delta cycles after every rising edge, so that
// every process triggered by the edge and by the delta after it has run. A
// busy element or an I/O-task state adds one edge per sample; those counts
// are kept as the number of samples between two changes (count_busy,
// count_iotask), so only a memory profile needs the sample itself, for its
// row.
void performance_monitor::update_monitor_DB()
{
    if (sample_phase == 0) {
        ++edges;
        edge_time = sc_core::sc_time_stamp();
        edge_delta = sc_core::sc_delta_count();
        if (!memFile)
            return;
        sample_phase = 2;
        next_trigger(sc_core::SC_ZERO_TIME);
        return;
    }
    if (--sample_phase != 0) {
        next_trigger(sc_core::SC_ZERO_TIME);
        return;
    }
    // back to the static sensitivity: the next rising edge; the chain runs
    // only with a memory profile

    for (unsigned i = 0; i < PEcount; ++i)
        if (prg_memory[i] != prvPrgMem[i] || data_memory[i] != prvDataMem[i])
            doMemEntry = true;
    if (!doMemEntry)
        return;

    const sc_core::sc_time now = sc_core::sc_time_stamp() - offset_time;
    const std::string T = fix_time_str(now);
    // A row may come on every edge: the rows are formatted into one buffer
    // and written at once. Room for 2 rows of the time, a newline and per
    // element 3 columns of a tab and 10 digits.
    static std::vector<char> rows;
    rows.resize(2 * (T.size() + 1 + 33 * static_cast<std::size_t>(PEcount)));
    char* p = rows.data();
    // a row of the previous values closes the previous step of the plot
    if (now > prvPlotTime + sc_core::sc_time(1, sc_core::SC_NS))
        p = put_memory_row(p, T, prvPrgMem, prvDataMem);
    p = put_memory_row(p, T, prg_memory, data_memory);
    prvPrgMem = prg_memory;
    prvDataMem = data_memory;
    memFile->write(rows.data(), static_cast<std::streamsize>(p - rows.data()));
    doMemEntry = false;
    prvPlotTime = now;
}

uint64_t performance_monitor::samples_taken() const
{
    if (edges != 0 && sc_core::sc_time_stamp() == edge_time && sc_core::sc_delta_count() < edge_delta + 2)
        return edges - 1;   // this edge's sample is still to come
    return edges;
}

// The samples since the last change of the element's flag saw it as it is.
void performance_monitor::count_busy(unsigned pe, uint64_t samples)
{
    if (logFile && !pe_DB[pe].idle)
        pe_DB[pe].count += static_cast<double>(samples - busy_counted[pe]);
    busy_counted[pe] = samples;
}

void performance_monitor::count_iotask(unsigned pe, uint64_t samples)
{
    if (iotask_DB[pe].type != 0)
        iotask_DB[pe].count[iotask_DB[pe].type] += static_cast<double>(samples - io_counted[pe]);
    io_counted[pe] = samples;
}

void performance_monitor::update_counts()
{
    const uint64_t samples = samples_taken();
    for (unsigned i = 0; i < PEcount; ++i) {
        count_busy(i, samples);
        count_iotask(i, samples);
    }
}

// Keeps the exact fraction of a time below the nanosecond.
std::string performance_monitor::fix_time_str(sc_core::sc_time time)
{
    return time_ns_text(time, true);
}

void performance_monitor::update_prg_memory(unsigned op, unsigned prg_mem, unsigned pe)
{
    if (pe >= PEcount) {
        std::cout << "\n*** FATAL ERROR in void performance_monitor::update_prg_memory():"
                  << " PE ID is out of range.\n";
        vesk_error_exit();
    }
    switch (op) {
    case 0: prg_memory[pe] -= prg_mem; break;
    case 1: prg_memory[pe] += prg_mem; break;
    case 2: prg_memory[pe] = 0; break;
    default:
        std::cout << "\n*** FATAL ERROR in void performance_monitor::update_prg_memory():"
                  << " Unknown operator (" << op << ").\n";
        vesk_error_exit();
    }
}

void performance_monitor::update_data_memory(unsigned op, unsigned data_mem, unsigned pe)
{
    if (pe >= PEcount) {
        std::cout << "\n*** FATAL ERROR in void performance_monitor::update_data_memory():"
                  << " PE ID is out of range.\n";
        vesk_error_exit();
    }
    switch (op) {
    case 0:
        if (data_mem > data_memory[pe]) {
            std::cout << " Memory Mismatch in " << pe << ", " << data_memory[pe] << ", " << data_mem
                      << " !!" << std::endl;
            vesk_error_exit();
        }
        data_memory[pe] -= data_mem;
        break;
    case 1: data_memory[pe] += data_mem; break;
    case 2: data_memory[pe] = 0; break;
    default:
        std::cout << "\n*** FATAL ERROR in void performance_monitor::update_data_memory():"
                  << " Unknown operator (" << op << ").\n";
        vesk_error_exit();
    }
}

void performance_monitor::pe_busy(unsigned pe, unsigned owner)
{
    if (pe >= PEcount) {
        std::cout << "\n*** FATAL ERROR in void performance_monitor::pe_busy():"
                  << " PE ID is out of range.\n";
        vesk_error_exit();
    }
    count_busy(pe, samples_taken());
    pe_DB[pe].idle = false;
    pe_DB[pe].owner = owner;
}

void performance_monitor::pe_idle(unsigned pe, unsigned owner)
{
    if (pe >= PEcount) {
        std::cout << "\n*** FATAL ERROR in void performance_monitor::pe_idle():"
                  << " PE ID is out of range.\n";
        vesk_error_exit();
    }
    if (pe_DB[pe].owner == owner) {
        count_busy(pe, samples_taken());
        pe_DB[pe].idle = true;
    }
}

void performance_monitor::iotask_state(unsigned type, unsigned pe)
{
    if (pe >= PEcount) {
        std::cout << "\n*** FATAL ERROR in void performance_monitor::iotask_state():"
                  << " PE ID is out of range.\n";
        vesk_error_exit();
    }
    // the per-state counts have one entry per state 0 to 5
    if (type >= IOTASK_STATES) {
        std::cout << "\n*** FATAL ERROR in void performance_monitor::iotask_state():"
                  << " Unknown IO task state (" << type << ").\n";
        vesk_error_exit();
    }
    count_iotask(pe, samples_taken());
    iotask_DB[pe].type = type;
}

void performance_monitor::set_DeadlineMiss(unsigned AppId_)
{
    if (AppId_ >= AppCount) {
        std::cout << "\n*** FATAL ERROR Application ID deadline update mismatch.\n";
        return;
    }
    trackDeadline[AppId_] = true;
}

bool performance_monitor::get_DeadlineMiss(unsigned AppId_)
{
    if (AppId_ >= AppCount) {
        std::cout << "\n*** FATAL ERROR Application ID deadline update mismatch.\n";
        return false;
    }
    return trackDeadline[AppId_];
}

void performance_monitor::pe_utilization_summary(unsigned clock_period, double simulation_time,
                                                 std::ostream* logFile_)
{
    if (!logFile_)
        return;
    update_counts();
    std::ostream& os = *logFile_;
    format_guard guard(os);
    start_table_line(os);
    os << Itrcount << "\t";
    for (unsigned i = 0; i < PEcount; ++i) {
        if (pe_DB[i].count == 0)
            os << "NA";
        else
            os << clock_period * pe_DB[i].count / simulation_time * 100.0;
        os << "\t";
    }
    os << "\n";
    end_table_line(os);
}

void performance_monitor::iotask_usage_summary(unsigned, double, std::ostream*) {}
