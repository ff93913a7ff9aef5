#pragma once
// A doubly linked list of small values (entity handles, pointers, keys) whose
// nodes come from the node arena, which the scene change empties as a whole.
#include <cstdint>
#include <new>

#include "core/CMemory.h"

template <class T>
class CPoolList {
public:
    struct Node {
        T value;
        Node* prev;
        Node* next;
    };

    explicit CPoolList(CycleMemory& pool = g_NodeMemory) : m_pool(&pool) {}
    CPoolList(const CPoolList&) = delete;
    CPoolList& operator=(const CPoolList&) = delete;
    virtual ~CPoolList() { RemoveAll(); }

    // Links a new node at the tail and returns it for the caller to fill;
    // null (nothing linked) when the arena has no room.
    Node* PushBack()
    {
        void* mem = m_pool->ReceiveSafe(sizeof(Node));
        if (mem == nullptr)
            return nullptr;
        Node* n = new (mem) Node{T{}, m_pTail, nullptr};
        if (m_pTail != nullptr)
            m_pTail->next = n;
        else
            m_pHead = n;
        m_pTail = n;
        ++m_dwCount;
        return n;
    }
    // Links a new node at the head and returns it; null as PushBack.
    Node* PushFront()
    {
        void* mem = m_pool->ReceiveSafe(sizeof(Node));
        if (mem == nullptr)
            return nullptr;
        Node* n = new (mem) Node{T{}, nullptr, m_pHead};
        if (m_pHead != nullptr)
            m_pHead->prev = n;
        else
            m_pTail = n;
        m_pHead = n;
        ++m_dwCount;
        return n;
    }
    // PushBack and write the value; false when the arena had no room.
    bool Add(T value)
    {
        Node* n = PushBack();
        if (n == nullptr)
            return false;
        n->value = value;
        return true;
    }
    // Unlinks a node of this list and returns it to the arena; the node
    // after it (to go on walking), or null.
    Node* Remove(Node* n)
    {
        Node* next = n->next;
        if (n->prev != nullptr)
            n->prev->next = n->next;
        else
            m_pHead = n->next;
        if (n->next != nullptr)
            n->next->prev = n->prev;
        else
            m_pTail = n->prev;
        --m_dwCount;
        n->~Node();
        m_pool->ConferSafe(n);
        return next;
    }
    // Removes the first node holding value; false when there is none.
    bool RemoveValue(T value)
    {
        for (Node* n = m_pHead; n != nullptr; n = n->next)
            if (n->value == value) {
                Remove(n);
                return true;
            }
        return false;
    }
    void RemoveAll()
    {
        while (m_pHead != nullptr)
            Remove(m_pHead);
    }
    // Forgets every node without returning it (the arena was emptied).
    void Abandon()
    {
        m_pHead = m_pTail = nullptr;
        m_dwCount = 0;
    }

    Node* Head() const { return m_pHead; }
    Node* Tail() const { return m_pTail; }
    uint32_t Count() const { return m_dwCount; }
    bool IsEmpty() const { return m_dwCount == 0; }

private:
    CycleMemory* m_pool;
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    uint32_t m_dwCount = 0;
};
