// The task container of a processing element: the tasks mapped to the
// element in the current iteration, each with its pincode.
#pragma once

#include <deque>

#include "rtos/rtos_types.h"

class abs_task;
class abs_synch;
class abs_alloc;
class monitor;

struct task_db_type {
    abs_task* task;     // not owned
    unsigned pincode;   // the task's pincode at mapping time
};

class application {
public:
    unsigned pe_id;
    monitor* mon;           // the element's RTOS trace monitor, may be empty
    unsigned db_size;       // tasks of the last mapping; kept when the database is freed
    task_db_type* task_db;  // the current iteration's tasks, in mapping order
    abs_synch* synch;
    abs_alloc* alloc;

    application(unsigned pe_id_, monitor* mon_);
    ~application();
    application(const application&) = delete;
    application& operator=(const application&) = delete;

    void connect_synch(abs_synch* s) { synch = s; }
    void connect_alloc(abs_alloc* a) { alloc = a; }
    void disconnect()
    {
        synch = nullptr;
        alloc = nullptr;
    }
    unsigned get_task_count() { return db_size; }
    // Takes this element's tasks out of the pool of every task.
    void map_tasks(std::deque<abs_task*>* obj);
    // Ends the iteration for the mapped tasks.
    void initialize();
    // Delivers a scheduler command to the task it names.
    void command(message_type* msg);
};
