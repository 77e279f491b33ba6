// Records and codes shared by the RTOS model, the OCP layer, the
// communication model and the set-up.
//
// Ownership: a message_type is created on the heap by its sender and owned by
// its receiver from then on; the module that consumes it deletes it, also when
// it ignores or drops it. `text` points to a literal of the sender and `soc`
// to the sending task's own list; neither is owned by the message.
#pragma once

#include <cstdint>
#include <vector>

#include "rtos/parser_records.h"
#include "rtos/word_queue.h"

// messageID codes
enum : uint32_t {
    TASK_INDICATION = 22,
    RESOURCE_INDICATION = 23,
    ALLOCATOR_REPLY = 24,
    SCHEDULER_COMMAND = 25,
    SOC_TRANSFER_INDICATION = 26,
};

// comm codes, one numbering for message_type, io_message_type and
// noc_message_type
enum : uint32_t {
    PAUSE = 0,
    RUN = 1,
    READY = 2,
    RESUME = 3,
    UPDATE_PRIORITY = 4,
    NOC_TRANSACTION = 6,
    RUNNING = 7,
    PREEMPTED = 8,
    EXT_FINISHED = 15,
    SET_FLAG = 16,
    FINISHED = 17,
    RELEASE = 18,
    REQUEST = 19,
    REFUSED = 20,
    GRANTED = 21,
};

// type codes: what a RUN of message_type asks for (0: a periodic task's job),
// and the I/O types of io_message_type and noc_message_type
enum : uint32_t {
    WRITE = 1,
    READ = 2,
    RESPONSE = 3,
    WRITE_DATA_READY = 4,
    READ_DATA_READY = 5,
    NEXT_WRITE_DATA = 6,
    NEXT_READ_DATA = 7,
    NEXT_READ_REQUEST = 8,
    START_RESPONSE = 9,
    START_REQUEST = 11,
};

// Pincode of an element's I/O task; pincode 0 names no task.
constexpr uint32_t IO_TASK_PINCODE = 0xFFFFFFFFu;

// pincode = task number * 16 + application number
constexpr uint32_t make_pincode(uint32_t task, uint32_t app) { return (task << 4) + app; }
constexpr uint32_t pincode_task(uint32_t pincode) { return pincode >> 4; }
constexpr uint32_t pincode_app(uint32_t pincode) { return pincode & 0xFu; }
constexpr uint32_t MAX_APPLICATIONS = 16;

// One outgoing transfer of a task to a successor on another element.
struct soc_comm_nfo_type {
    uint32_t taskID;
    uint32_t appID;
    uint32_t addrLO;
    uint32_t addrHI;
    uint32_t transfer_size;
    uint32_t transfer_type; // 1 write, 2 read request, 3 response
};

// One resource requirement of a task.
constexpr uint32_t TIMER_DISARMED = 0xFFFFFFFFu;
struct resource_req_info_type {
    uint32_t ID;
    uint32_t RRT;
    uint32_t CSL;
    uint32_t RRT_timer;
    uint32_t CSL_timer;
};

struct message_type {
    uint32_t messageID;
    uint32_t snum;
    uint32_t tnum;
    uint32_t resourceID;
    uint32_t tper;
    uint32_t tdl;
    uint32_t priority;
    uint32_t comm;
    const char* text;
    uint32_t initiatorTaskID;
    uint32_t threadID;
    uint32_t type;
    std::vector<soc_comm_nfo_type>* soc;

    bool operator<(const message_type& other) const { return priority < other.priority; }
    // One step more urgent; 0 stays 0.
    void inc_priority()
    {
        if (priority != 0)
            --priority;
    }
};

typedef word_queue word_queue_type;

// Message between an I/O driver and an I/O device.
struct io_message_type {
    uint32_t comm;
    uint32_t type;
    bool singleReq;
    uint32_t threadID;
    uint32_t dataUnits;
    word_queue_type* dataQ;
    word_queue_type* addrQ;
    const char* text;
};

// A transfer travelling through the communication model.
struct noc_message_type {
    uint32_t comm;
    uint32_t from;
    uint32_t to;
    uint32_t now;
    uint32_t type;
    uint32_t threadID;
    bool singleReq;
    uint32_t dataUnits;
    uint32_t CSL;
    uint32_t resourceID[10];
    word_queue_type* addrQ;
    word_queue_type* dataQ;
};

// Type label of the communication traces.
inline const char* noc_type_label(uint32_t type)
{
    return type == WRITE ? "WR" : type == READ ? "RD" : "RESP";
}
