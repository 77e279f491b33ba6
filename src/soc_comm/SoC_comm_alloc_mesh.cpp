#include "soc_comm/SoC_comm_alloc_mesh.h"

#include <cstring>
#include <iomanip>
#include <iostream>

#include "base_cl/abs_comm_buff.h"
#include "base_cl/abs_comm_sched.h"
#include "rtos/vesk_exit.h"
#include "soc_comm/soc_comm_trace.h"

using namespace sc_core;

SoC_comm_alloc_mesh::SoC_comm_alloc_mesh(sc_module_name name, unsigned int PEcount_,
                                         bool screen_dump_, std::ostream* logFile_,
                                         std::ostream* contentionFile_)
    : abs_comm_alloc(name), span(0), PEcount(PEcount_), screen_dump(screen_dump_),
      logFile(logFile_), contentionFile(contentionFile_), refuse_counter(0), itr_count(0)
{
    clear_matrices();
    if (contentionFile)
        *contentionFile << "Commmunication  Profile: " << "Platform Architecture: " << itr_count
                        << "\n" << "Time\t" << "Contention no.\t" << "Path\t" << "Xpos\t"
                        << "Ypos\n";
    if (logFile)
        *logFile << "Commmunication  Profile: " << "Platform Architecture: " << itr_count << "\n";
}

void SoC_comm_alloc_mesh::clear_matrices()
{
    std::memset(link_matrix, 0, sizeof link_matrix);
    std::memset(contention_matrix, 0, sizeof contention_matrix);
}

// Every node's cells and the links between them must fit the tables: at most
// 32 nodes per row and 32 rows.
void SoC_comm_alloc_mesh::set_span(unsigned int span_)
{
    if (span_ != 0) {
        const uint64_t rows = (uint64_t(PEcount) + span_ - 1) / span_;
        if (span_ > MAX_SIDE || rows > MAX_SIDE) {
            std::cout << "\n*** Error in SoC_comm_alloc_mesh::set_span()@" << name() << ":"
                      << " A mesh of " << PEcount << " nodes with span " << span_
                      << " exceeds the largest grid of " << MAX_SIDE << " x " << MAX_SIDE
                      << " nodes." << std::endl;
            vesk_error_exit();
        }
    }
    span = span_;
}

void SoC_comm_alloc_mesh::span_error(const char* where)
{
    std::cout << where << " Span is zero. Make sure mesh span has been set"
              << " by calling SoC_comm_alloc::set_span() with a" << " a non-zero value as argument.";
    vesk_error_exit();
}

void SoC_comm_alloc_mesh::print_grid(uint32_t path)
{
    // Whole rows of nodes only; a platform smaller than one row has none.
    const int64_t last_x = 2 * int64_t(PEcount / span) - 2;
    const int64_t last_y = 2 * int64_t(span) - 2;
    for (int64_t x = 0; x <= last_x; ++x) {
        *contentionFile << "\n";
        for (int64_t y = 0; y <= last_y; ++y)
            *contentionFile << contention_matrix[path][x][y] << "\t";
    }
}

void SoC_comm_alloc_mesh::initialize(unsigned int itr_count_)
{
    if (contentionFile) {
        if (span == 0)
            span_error("\n*** SoC_comm_alloc_mesh::initialize() :");
        stream_format_guard guard(*contentionFile);
        *contentionFile << std::dec << "\nMesh grid contention summary for FOWARD path";
        print_grid(1);
        *contentionFile << "\n\nMesh grid contention summary for RETURN path";
        print_grid(0);
        *contentionFile << "\n\n" << "\n" << "Platform Architecture: " << itr_count_ << "\n"
                        << "Time\t" << "Contention no.\t" << "Path\t" << "Xpos\t" << "Ypos\n";
    }
    refuse_counter = 0;
    itr_count = itr_count_;
    clear_matrices();
    if (logFile)
        *logFile << "\n\n" << "Platform Architecture: " << itr_count << "\n";
}

double SoC_comm_alloc_mesh::get_refuse_count() { return refuse_counter; }

// An expiry (now != from) releases the held link, handing it to its first
// waiter, and then asks for the next hop in the same call, so a transfer
// never holds two links at once. A request (now == from) asks for its first
// hop. When the last hop has been released the message is deleted (its queues
// belong to the destination adapter); a transfer to its own source is deleted
// at once.
void SoC_comm_alloc_mesh::comm_allocate(noc_message_type* msg)
{
    if (span == 0)
        span_error("\n*** SoC_comm_alloc_mesh::allocate() :");
    if (msg->comm != READY) {
        std::cout << "\n*** Error in SoC_comm_alloc_mesh::allocate():"
                  << " Unknown comm received for (" << msg->comm << ")\n";
        vesk_error_exit();
    }
    // A hop into an incomplete last row may pass the grid position beyond
    // the last node, which has no element: `now` may reach every position of
    // the whole rows, the ends of a transfer only real nodes.
    const uint64_t positions = (uint64_t(PEcount) + span - 1) / span * span;
    if (msg->from >= PEcount || msg->to >= PEcount || msg->now >= positions) {
        std::cout << "\n*** Error in SoC_comm_alloc_mesh::allocate():"
                  << " Node out of range (from,now,to) -> (" << msg->from << "," << msg->now
                  << "," << msg->to << ") on a mesh of " << PEcount << " nodes." << std::endl;
        vesk_error_exit();
    }

    if (msg->now != msg->from) {
        const uint32_t* rid = msg->resourceID;
        uint32_t& count = link_matrix[rid[0]][rid[1]][rid[2]];
        if (count == 0) {
            std::cout << "\n*** Error in void SoC_comm_alloc_mesh::allocate():"
                      << " Clearing an entry in the link_matrix database, without"
                      << " having any reservation. Entry index is (" << rid[0] << "," << rid[1]
                      << "," << rid[2] << "). " << "  (from,now,to) -> (" << msg->from << ","
                      << msg->now << "," << msg->to << ")" << " "
                      << (sc_time_stamp() - offset_time);
            vesk_error_exit();
        }
        trace(NOC_TRACE_RELEASE, msg);
        --count;
        if (count > 0)
            send_release_message(rid[0], rid[1], rid[2]);
        if (contentionFile)
            contention_row("FREE\t", count, rid);
    }

    if (msg->now != msg->to) {
        route_hop(msg);
        return;
    }

    delete msg;
}

// One hop from n = now towards t = to, X first. The X step moves between rows
// (n +/- span). A busy X link is waited for only when the transfer is already
// in its target column (Y == TY); otherwise the Y link is tried instead.
void SoC_comm_alloc_mesh::route_hop(noc_message_type* msg)
{
    const uint32_t n = msg->now;
    const uint32_t t = msg->to;
    const uint32_t X = 2 * (n / span), Y = 2 * (n % span);
    const uint32_t TX = 2 * (t / span), TY = 2 * (t % span);
    uint32_t* rid = msg->resourceID;
    bool granted = false;
    bool x_done = false;

    if (X != TX) {
        const uint32_t path = X < TX ? 1 : 0;
        rid[0] = path;
        rid[1] = path == 1 ? X + 1 : X - 1;
        rid[2] = Y;
        msg->now = path == 1 ? n + span : n - span;
        uint32_t& count = link_matrix[rid[0]][rid[1]][rid[2]];
        if (count == 0) {
            ++count;
            granted = true;
            x_done = true;
        } else if (Y == TY) {
            ++count;
            x_done = true;
        }
    }
    if (Y != TY && !x_done) {
        const uint32_t path = Y < TY ? 1 : 0;
        rid[0] = path;
        rid[1] = X;
        rid[2] = path == 1 ? Y + 1 : Y - 1;
        msg->now = path == 1 ? n + 1 : n - 1;
        uint32_t& count = link_matrix[rid[0]][rid[1]][rid[2]];
        ++count;
        granted = count == 1;
    }

    if (granted) {
        const uint32_t held[3] = { rid[0], rid[1], rid[2] };
        msg->comm = GRANTED;
        trace(NOC_TRACE_GRANT, msg);
        if (buff == nullptr) {
            std::cout << "\n*** Error in SoC_comm_alloc_mesh::comm_allocate()@" << name() << ":"
                      << " buff is a NULL pointer (CSL buffer has not been connected)."
                      << std::endl;
            vesk_error_exit();
        }
        buff->comm_buffer(msg);
        if (contentionFile)
            contention_row("GRANT\t", link_matrix[held[0]][held[1]][held[2]], held);
        return;
    }

    refuse_counter += 1;
    if (contentionFile) {
        contention_matrix[rid[0]][rid[1]][rid[2]] += 1;
        contention_row("BUSY\t", link_matrix[rid[0]][rid[1]][rid[2]] - 1, rid);
    }
    trace(NOC_TRACE_REFUSE, msg);
    msg->comm = REFUSED;
    if (sched == nullptr) {
        std::cout << "\n*** Error in SoC_comm_alloc_mesh::comm_allocate()@" << name() << ":"
                  << " sched is a NULL pointer (scheduler has not been connected)." << std::endl;
        vesk_error_exit();
    }
    sched->comm_schedule(msg);
}

void SoC_comm_alloc_mesh::send_release_message(unsigned int select, unsigned int i,
                                               unsigned int j)
{
    if (sched == nullptr) {
        std::cout << "\n*** Error in SoC_comm_alloc_mesh::send_release_message()@" << name()
                  << ":" << " sched is a NULL pointer (scheduler has not been connected)."
                  << std::endl;
        vesk_error_exit();
    }
    noc_message_type* notice = new noc_message_type{};
    notice->comm = RELEASE;
    notice->resourceID[0] = select;
    notice->resourceID[1] = i;
    notice->resourceID[2] = j;
    sched->comm_schedule(notice);
}

std::string SoC_comm_alloc_mesh::fix_time_str(sc_time time) { return time_ns_text(time); }

void SoC_comm_alloc_mesh::trace(int kind, const noc_message_type* msg)
{
    if (screen_dump)
        trace_line(std::cout, kind, msg);
    if (logFile)
        trace_line(*logFile, kind, msg);
}

// time(10, right) label(15, left) count(4, left) type(5, left; right on a release)
// " 0x"(3, right)
// address(8, hex, '0' fill; blanks for a release) posID and resID (decimal).
void SoC_comm_alloc_mesh::trace_line(std::ostream& os, int kind, const noc_message_type* msg)
{
    stream_format_guard guard(os);
    os << "\n" << std::right << std::setw(10) << (sc_time_stamp() - offset_time);
    os << std::left << std::setw(15)
       << (kind == NOC_TRACE_GRANT ? "  GRANT"
                                   : kind == NOC_TRACE_REFUSE ? "  ***REFUSE***" : "  LINK RELEASED");
    if (kind == NOC_TRACE_REFUSE)
        os << std::defaultfloat << std::setprecision(6) << std::setw(4) << refuse_counter;
    else
        os << std::setw(4) << " ";
    // the type is right-justified on a release line only
    os << (kind == NOC_TRACE_RELEASE ? std::right : std::left) << std::setw(5)
       << noc_type_label(msg->type);
    if (kind == NOC_TRACE_RELEASE) {
        os << std::right << std::setw(3) << " " << "        ";
    } else {
        os << std::right << std::setw(3) << " 0x" << std::hex << std::setfill('0') << std::setw(8)
           << noc_first_word(msg);
    }
    os << std::dec << std::setfill(' ') << std::right << std::setw(10) << " posID=(" << msg->from
       << "," << msg->now << "," << msg->to << ") " << std::setw(1) << " " << " resID=("
       << msg->resourceID[0] << "," << msg->resourceID[1] << "," << msg->resourceID[2] << ") ";
}

void SoC_comm_alloc_mesh::contention_row(const char* what, uint32_t count, const uint32_t* rid)
{
    stream_format_guard guard(*contentionFile);
    *contentionFile << std::dec << fix_time_str(sc_time_stamp() - offset_time) << "\t" << what
                    << count << "\t" << (rid[0] != 0 ? "FORWARD" : "RETURN") << "\t" << rid[1]
                    << "\t" << rid[2] << "\n";
}
