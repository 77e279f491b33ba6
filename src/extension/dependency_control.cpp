/*
 * Tracks the unresolved edges of each application's task graph and detects when a graph is
 * complete. mask() searches a task's row for open predecessors, while both finish() forms clear
 * entries in the finished task's column and then call completion_step(). When no task flag is
 * left, that step records the time, restores the pristine record and, unless singlecycle is set,
 * unblocks the application's tasks for another pass. Times are relative to offsetTime, which
 * initialize() leaves as it is.
 */
#include "extension/dependency_control.h"

#include <iomanip>
#include <iostream>

#include "application/PerTask.h"
#include "rtos/rtos_types.h"
#include "rtos/vesk_exit.h"

// dm must point to app_count_ records. They are copied twice, into the working and the pristine
// list, so the caller's array is not used after construction.
dependency_control::dependency_control(dm_type* dm, unsigned app_count_, bool monitor_,
                                       std::ostream* logFile_)
    : monitor(monitor_), logFile(logFile_), dm_list(dm, dm + app_count_),
      dm_list_img(dm, dm + app_count_), app_count(app_count_),
      exec_time(app_count_, sc_core::SC_ZERO_TIME), completed(app_count_, false), singlecycle(false),
      offsetTime(sc_core::SC_ZERO_TIME), endSimTime(sc_core::SC_ZERO_TIME), Itrcount(0)
{
    // Every loop below runs over rows 0 to maxID of a 75 x 75 matrix.
    for (unsigned a = 0; a < app_count; ++a) {
        // Forces a terminator into the last byte, so that printing the name in completion_step()
        // stops within the array.
        dm_list[a].name[sizeof dm_list[a].name - 1] = '\0';
        dm_list_img[a].name[sizeof dm_list_img[a].name - 1] = '\0';
        // maxID is itself a valid index, so 74 passes and 75 is rejected.
        if (dm_list[a].maxID >= DM_MAX_TASKS) {
            std::cout << "\n*** Error in dependency_control::dependency_control() :"
                      << " The highest task ID (" << dm_list[a].maxID << ") of application ("
                      << a << ") is out of range. At most " << DM_MAX_TASKS - 1
                      << " is allowed.\n";
            vesk_error_exit();
        }
    }
    if (logFile)
        *logFile << "\nApplication Profile \n\n"
                 << "Platform Architecture: " << Itrcount << "\n";
}

// Also clears the completed flags, which otherwise stay set while a graph runs through further
// passes of the same iteration.
void dependency_control::initialize(unsigned Itrcount_)
{
    Itrcount = Itrcount_;
    for (unsigned a = 0; a < app_count; ++a) {
        dm_list[a] = dm_list_img[a];
        exec_time[a] = sc_core::SC_ZERO_TIME;
        completed[a] = false;
    }
    if (logFile)
        *logFile << "\n\n"
                 << "Platform Architecture : " << Itrcount << "\n";
}

sc_core::sc_time dependency_control::get_exec_time(unsigned appID)
{
    check_app(appID, "get_exec_time)");
    return exec_time[appID];
}

bool dependency_control::has_completed(unsigned appID)
{
    check_app(appID, "has_completed()");
    return completed[appID];
}

void dependency_control::check_app(unsigned appID, const char* where)
{
    if (appID >= app_count) {
        std::cout << "\n*** Error in dependency_control::" << where << " :"
                  << " The apllication ID (" << appID << ") is out of range."
                  << " Number of applications are: " << app_count << ".\n";
        vesk_error_exit();
    }
}

// Pincodes may come from decoded receive addresses (task up to 255,
// application up to 15): both numbers are checked before they index a record.
dm_type& dependency_control::record_of(unsigned pincode, const char* where)
{
    unsigned a = pincode_app(pincode);
    if (a >= app_count) {
        std::cout << "\n*** Error in dependency_control::" << where << "() :"
                  << " The application ID (" << a << ") is out of range."
                  << " Number of applications are: " << app_count << ".\n";
        vesk_error_exit();
    }
    dm_type& dm = dm_list[a];
    // The task check needs the application's maxID, so it can only follow the application check.
    check_task(dm, pincode, where);
    return dm;
}

void dependency_control::check_task(const dm_type& dm, unsigned pincode, const char* where)
{
    unsigned t = pincode_task(pincode);
    if (t > dm.maxID) {
        std::cout << "\n*** Error in dependency_control::" << where << "() :"
                  << " The task ID (" << t << ") of application (" << pincode_app(pincode)
                  << ") is out of range. Highest task ID is: " << dm.maxID << ".\n";
        vesk_error_exit();
    }
}

bool dependency_control::mask(unsigned pincode)
{
    const dm_type& dm = record_of(pincode, "mask");
    const unsigned* row = dm.matrix[pincode_task(pincode)];
    for (unsigned c = 0; c <= dm.maxID; ++c)
        if (row[c] == 1)
            return true;
    return false;
}

// Finishing task 2 with tasks 3 and 4 listed clears matrix[3][2] and matrix[4][2]. The list must
// not be null, but it may be empty: completion_step() still runs, which is how a task without
// successors clears its flag.
void dependency_control::finish(unsigned pincode, std::vector<unsigned>* task_list)
{
    dm_type& dm = record_of(pincode, "finish");
    unsigned a = pincode_app(pincode);
    unsigned t = pincode_task(pincode);
    for (unsigned s : *task_list) {
        // The matrix holds only edges within one application, so successors in another one are
        // skipped.
        if (pincode_app(s) != a)
            continue;
        check_task(dm, s, "finish");
        dm.matrix[pincode_task(s)][t] = 0;
    }
    completion_step(pincode, true);
}

// Resolves one edge per call, so a task with two successors in its application keeps its flag
// until the second call.
void dependency_control::finish(unsigned pincode, unsigned succ_pincode)
{
    dm_type& dm = record_of(pincode, "finish");
    if (pincode_app(succ_pincode) == pincode_app(pincode)) {
        check_task(dm, succ_pincode, "finish");
        dm.matrix[pincode_task(succ_pincode)][pincode_task(pincode)] = 0;
    }
    completion_step(pincode, false);
}

// A task's flag clears once no unresolved edge leaves it; the graph is
// complete when every flag is clear. The list form keeps the first completion
// time of the iteration, the pair form the latest.
void dependency_control::completion_step(unsigned pincode, bool first_completion_counts)
{
    unsigned a = pincode_app(pincode);
    unsigned t = pincode_task(pincode);
    dm_type& dm = dm_list[a];

    bool open_edge = false;
    // Scans column t, the edges leaving the finished task; mask() reads the row, the edges
    // entering it.
    for (unsigned r = 0; r <= dm.maxID; ++r)
        if (dm.matrix[r][t] != 0) {
            open_edge = true;
            break;
        }
    if (!open_edge)
        dm.task[t] = false;

    for (unsigned i = 0; i <= dm.maxID; ++i)
        if (dm.task[i])
            return;

    sc_core::sc_time now = sc_core::sc_time_stamp() - offsetTime;
    if (monitor)
        std::cout << "\n" << std::setw(10) << now << "     Task graph " << dm.name << " (AppID " << a
                  << ") completed.";
    if (logFile)
        *logFile << "\n" << std::setw(10) << now << "     Task graph " << dm.name << " (AppID " << a
                 << ") completed.";

    // Zero stands for "not recorded yet". With completions at 40 ns and 90 ns, the list form keeps
    // 40 ns and the pair form stores 90 ns.
    if (!first_completion_counts || exec_time[a] == sc_core::SC_ZERO_TIME)
        exec_time[a] = now;
    completed[a] = true;

    // Must come before the unblocking, so that the tasks meet a graph whose edges are unresolved
    // again. It also happens with singlecycle set.
    dm_list[a] = dm_list_img[a];

    if (!singlecycle)
        for (PerTask* task : task_list_img)
            if (task->get_appID() == a)
                task->unblock();
}
