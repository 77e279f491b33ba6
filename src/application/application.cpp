/*
 * Holds one element's share of the task pool for a single iteration. map_tasks selects the tasks
 * by element number, connects them to the synchronizer and allocator and builds the pincode table;
 * command then routes scheduler messages through that table, and initialize resets and disconnects
 * the tasks and frees it. Both connections must be in place before mapping. While there is no
 * table, a command is deleted instead of delivered.
 */
#include "application/application.h"

#include <iostream>

#include "base_cl/abs_alloc.h"
#include "base_cl/abs_synch.h"
#include "base_cl/abs_task.h"
#include "rtos/monitor.h"
#include "rtos/vesk_exit.h"

application::application(unsigned pe_id_, monitor* mon_)
    : pe_id(pe_id_), mon(mon_), db_size(0), task_db(nullptr), synch(nullptr), alloc(nullptr)
{
}

application::~application() { delete[] task_db; }

void application::map_tasks(std::deque<abs_task*>* obj)
{
    if (!synch) {
        std::cout << "\n*** Error in application::assign_tasks() in pe#" << pe_id
                  << ": synch is a NULL pointer." << std::endl;
        vesk_error_exit();
    }
    if (!alloc) {
        std::cout << "\n*** Error in application::assign_tasks() in pe#" << pe_id
                  << ": alloc is a NULL pointer." << std::endl;
        vesk_error_exit();
    }

    // Drops a table that was not freed by initialize. The null pointer also matters for an element
    // without tasks: the early return below leaves it null, which command and initialize take as
    // nothing mapped.
    delete[] task_db;
    task_db = nullptr;
    db_size = 0;

    synch->initialize();

    for (abs_task* t : *obj)
        if (t->get_pe() == pe_id)
            ++db_size;

    std::cout << "No.of tasks mapped to PE#" << pe_id << ": " << db_size << ". "
              << "The (task, appID) are: ";
    for (abs_task* t : *obj)
        if (t->get_pe() == pe_id)
            std::cout << "(" << pincode_task(t->get_pincode()) << ", "
                      << pincode_app(t->get_pincode()) << ")";
    std::cout << std::endl;

    if (db_size == 0)
        return;

    // A command is delivered by pincode, so two tasks with one pincode on an
    // element would both receive (and delete) the same message.
    task_db = new task_db_type[db_size];
    unsigned n = 0;
    for (abs_task* t : *obj) {
        if (t->get_pe() != pe_id)
            continue;
        const unsigned pincode = t->get_pincode();
        // Only the first n entries are filled so far, so the search must stop at n and not at
        // db_size.
        for (unsigned i = 0; i < n; ++i) {
            if (task_db[i].pincode == pincode) {
                std::cout << "\n*** Error in application::map_tasks() in pe#" << pe_id
                          << ": two tasks have the pincode 0x" << std::hex << pincode << std::dec
                          << " (task " << pincode_task(pincode) << ", application "
                          << pincode_app(pincode) << "); pincodes must be unique." << std::endl;
                vesk_error_exit();
            }
        }
        t->connect_synch(synch);
        t->connect_alloc(alloc);
        task_db[n].task = t;
        task_db[n].pincode = pincode;
        ++n;
        synch->push_taskID(pincode);
    }
}

void application::initialize()
{
    if (!task_db)
        return;
    for (unsigned i = 0; i < db_size; ++i) {
        task_db[i].task->initialize();
        task_db[i].task->disconnect();
    }
    delete[] task_db;
    task_db = nullptr;
}

void application::command(message_type* msg)
{
    // The monitor sees the message first, because each path below may delete it or pass it on.
    if (mon)
        mon->mon_scheduler(msg);

    if (!task_db) {
        delete msg;
        return;
    }

    // pincodes are unique (checked at mapping), so one task gets the command
    for (unsigned i = 0; i < db_size; ++i) {
        if (task_db[i].pincode == msg->tnum) {
            // Ownership passes to the task here, so msg must not be touched after the call.
            task_db[i].task->command(msg);
            return;
        }
    }

    std::cout << "\n*** Error in application::command() in pe#" << pe_id << ":"
              << " Task pincode not found in task database." << std::endl;
    std::cout << "Task pincode: " << std::hex << msg->tnum << std::endl;
    std::cout << "Task database pincode dump:" << std::endl;
    for (unsigned i = 0; i < db_size; ++i)
        std::cout << task_db[i].pincode << std::endl;
    std::cout << std::dec;
    vesk_error_exit();
}
