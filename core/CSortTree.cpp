#include "core/CSortTree.h"

#include <new>

CSortTree::~CSortTree()
{
    FreeSubtree(m_pRoot);
    m_pRoot = nullptr;
}

CSortTree::Node* CSortTree::MakeNode(int32_t key, uint32_t value)
{
    void* mem = m_pool->ReceiveSafe(sizeof(Node));
    if (mem == nullptr)
        return nullptr;
    return new (mem) Node{nullptr, nullptr, key, value};
}

bool CSortTree::Insert(Node* node, int32_t key, uint32_t value)
{
    if (node == nullptr)
        return false;
    Node** link = nullptr;
    for (;;) {
        link = key > node->key ? &node->right : &node->left;
        if (*link == nullptr)
            break;
        node = *link;
    }
    Node* leaf = MakeNode(key, value);
    if (leaf == nullptr)
        return false;
    *link = leaf;
    return true;
}

void CSortTree::Walk(Node* node) const
{
    // Reverse in-order walk without a stack (threaded through the left
    // links, which are restored as the walk passes).
    Node* cur = node;
    while (cur != nullptr) {
        if (cur->right == nullptr) {
            if (m_pfnCallback)
                m_pfnCallback(cur->value, m_pContext);
            cur = cur->left;
            continue;
        }
        // The in-order successor of cur in reverse order: the leftmost node
        // of its right subtree.
        Node* pred = cur->right;
        while (pred->left != nullptr && pred->left != cur)
            pred = pred->left;
        if (pred->left == nullptr) {
            pred->left = cur;
            cur = cur->right;
        } else {
            pred->left = nullptr;
            if (m_pfnCallback)
                m_pfnCallback(cur->value, m_pContext);
            cur = cur->left;
        }
    }
}

void CSortTree::FreeSubtree(Node* node)
{
    // Rotate left children up until the tree is a right chain, freeing as we go.
    while (node != nullptr) {
        if (node->left != nullptr) {
            Node* l = node->left;
            node->left = l->right;
            l->right = node;
            node = l;
            continue;
        }
        Node* next = node->right;
        m_pool->ConferSafe(node);
        node = next;
    }
}
