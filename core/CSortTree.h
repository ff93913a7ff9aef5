#pragma once
// An unbalanced binary tree that orders 32-bit values by an integer key for
// one walk (falling key order; equal keys in insertion order).  Nodes come
// from the node arena.  Walking and freeing do not recurse, so a degenerate
// tree (keys inserted in order) costs no stack.
#include <cstdint>

#include "core/CMemory.h"

class CSortTree {
public:
    struct Node {
        Node* left;
        Node* right;
        int32_t key;
        uint32_t value;
    };
    using Callback = void (*)(uint32_t value, void* context);

    explicit CSortTree(CycleMemory& pool = g_NodeMemory) : m_pool(&pool) {}
    CSortTree(const CSortTree&) = delete;
    CSortTree& operator=(const CSortTree&) = delete;
    virtual ~CSortTree();

    // A detached node from the arena (the user makes the root with it); null
    // when the arena has no room.
    Node* MakeNode(int32_t key, uint32_t value);
    void SetRoot(Node* root) { m_pRoot = root; }
    Node* Root() const { return m_pRoot; }
    void SetCallback(Callback cb, void* context = nullptr)
    {
        m_pfnCallback = cb;
        m_pContext = context;
    }

    // Hangs a new leaf below node: right while the key is greater, left
    // otherwise.  False (tree unchanged) when the arena has no room.
    bool Insert(Node* node, int32_t key, uint32_t value);
    // Right subtree, node, left subtree: values in falling key order.
    void Walk(Node* node) const;
    // Returns node and everything below it to the arena.
    void FreeSubtree(Node* node);

private:
    CycleMemory* m_pool;
    Node* m_pRoot = nullptr;
    Callback m_pfnCallback = nullptr;
    void* m_pContext = nullptr;
};
