// Doubly linked list with one built-in cursor.
//
// Walking idiom: first(), then get() / handle / maybe erase() / fwd() until
// fwd() returns false. erase() leaves the cursor so that the next fwd()
// continues with the element that followed the erased one; elements appended
// during a walk lie behind the cursor and are visited in the same walk.
//
// The list owns its nodes only; stored values (pointers) are never touched.
#pragma once

#include <cstdint>
#include <iostream>
#include <new>

#include "rtos/vesk_exit.h"

template <class T>
class linklist {
public:
    linklist() : pLast(nullptr), pFirst(nullptr), pCurrent(nullptr), list_size(0) {}
    ~linklist() { clear(); }
    linklist(const linklist&) = delete;
    linklist& operator=(const linklist&) = delete;

    // Append at the tail; on an empty list the cursor moves onto the new element.
    void push_back(T value)
    {
        linklist_node* node = new (std::nothrow) linklist_node{ value, nullptr, pLast };
        if (node == nullptr) {
            std::cout << "\n*** FATAL ERROR in void linklist::push_back(): Out of memory.\n";
            vesk_error_exit();
        }
        if (pLast == nullptr) {
            pFirst = node;
            pCurrent = node;
        } else {
            pLast->next = node;
        }
        pLast = node;
        ++list_size;
    }

    // Cursor onto the first element (no cursor on an empty list).
    void first() { pCurrent = pFirst; }

    // Value under the cursor; a null value when the cursor is on no element.
    T get() const { return pCurrent != nullptr ? pCurrent->linklist_data : T(); }

    // Next element. From before the first element this moves onto the first.
    bool fwd()
    {
        if (pCurrent == nullptr) {
            if (pFirst == nullptr)
                return false;
            pCurrent = pFirst;
            return true;
        }
        if (pCurrent->next == nullptr)
            return false;
        pCurrent = pCurrent->next;
        return true;
    }

    // Remove the element under the cursor. The cursor goes to the predecessor,
    // or before the new first element when the first one was removed.
    bool erase()
    {
        linklist_node* node = pCurrent;
        if (node == nullptr)
            return false;
        if (node->previous == nullptr && node->next == nullptr) {
            pFirst = nullptr;
            pLast = nullptr;
            pCurrent = nullptr;
        } else if (node->previous == nullptr) {
            pFirst = node->next;
            pFirst->previous = nullptr;
            pCurrent = nullptr;
        } else if (node->next == nullptr) {
            pLast = node->previous;
            pLast->next = nullptr;
            pCurrent = pLast;
        } else if (node->previous != nullptr && node->next != nullptr) {
            node->previous->next = node->next;
            node->next->previous = node->previous;
            pCurrent = node->previous;
        } else {
            std::cout << "\n*** FATAL ERROR in linklist::erase(): Uncovered conition.\n";
            vesk_error_exit();
        }
        delete node;
        --list_size;
        return true;
    }

    // Remove every node; no cursor.
    void clear()
    {
        while (pFirst != nullptr) {
            linklist_node* next = pFirst->next;
            delete pFirst;
            pFirst = next;
        }
        pLast = nullptr;
        pCurrent = nullptr;
        list_size = 0;
    }

    bool empty() const { return list_size == 0; }

private:
    struct linklist_node {
        T linklist_data;
        linklist_node* next;
        linklist_node* previous;
    };

    linklist_node* pLast;
    linklist_node* pFirst;
    linklist_node* pCurrent;
    uint32_t list_size;
};
