// The global dependency controller: every application's task graph, shared by
// the synchronizers of all processing elements.
#pragma once

#include <fstream>
#include <ostream>
#include <vector>

#include <systemc>

class PerTask;

// Largest number of task slots of an application (task numbers 0 to 74).
constexpr unsigned DM_MAX_TASKS = 75;

// The dependency record of one application.
struct dm_type {
    char name[50];                               // application name, zero-terminated
    unsigned maxID;                              // highest task number in use
    unsigned matrix[DM_MAX_TASKS][DM_MAX_TASKS]; // [successor][predecessor]: 1 while the edge is unresolved
    bool task[DM_MAX_TASKS];                     // true while the task has not completed its part
};

class dependency_control {
public:
    bool monitor;                        // completion lines also go to standard output
    std::ostream* logFile;               // the application log, may be empty
    std::vector<dm_type> dm_list;        // working records of the current graph iteration
    std::vector<dm_type> dm_list_img;    // pristine records
    std::vector<PerTask*> task_list_img; // every task of every application (not owned)
    unsigned app_count;
    std::vector<sc_core::sc_time> exec_time; // completion time per application, zero until then
    std::vector<bool> completed;         // the application's graph completed in this iteration
    bool singlecycle;                    // a completed graph does not unblock its tasks
    sc_core::sc_time offsetTime;         // start of the current iteration
    sc_core::sc_time endSimTime;         // the iteration's duration (kept for the set-up)
    unsigned Itrcount;                   // current iteration, for the log headers

    dependency_control(dm_type* dm, unsigned app_count_, bool monitor_, std::ostream* logFile_);

    void single_cycle(bool flag) { singlecycle = flag; }
    // Start of an iteration: pristine records back, execution times cleared.
    void initialize(unsigned Itrcount_);
    void setOffsetTime(sc_core::sc_time t) { offsetTime = t; }
    void setEndsetTime(sc_core::sc_time t) { endSimTime = t; }
    void push_task_ptr(PerTask* task) { task_list_img.push_back(task); }
    sc_core::sc_time get_exec_time(unsigned appID);
    // True once the application's task graph has completed in this iteration.
    bool has_completed(unsigned appID);

    // True while the task has an unresolved predecessor edge.
    bool mask(unsigned pincode);
    // The finished task's edges towards the listed tasks are resolved.
    void finish(unsigned pincode, std::vector<unsigned>* task_list);
    // The one edge from the finished task to the successor is resolved.
    void finish(unsigned pincode, unsigned succ_pincode);

private:
    void check_app(unsigned appID, const char* where);
    dm_type& record_of(unsigned pincode, const char* where);
    void check_task(const dm_type& dm, unsigned pincode, const char* where);
    void completion_step(unsigned pincode, bool first_completion_counts);
};
