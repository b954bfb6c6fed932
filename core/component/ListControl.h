#pragma once

#include <cstdint>

// Node of every intrusive engine list; a node is in at most one list at a time.
class CElement {
public:
    virtual ~CElement() = default;

    CElement* next = nullptr;
    CElement* previous = nullptr;
    int32_t priority = 0;
};

// Intrusive list in ascending priority order (equal priorities keep insertion order). The list never owns
// its nodes.
//
// Lists are walked while clients add and remove nodes from inside the walk (a client unregistering itself
// or another during a broadcast). A walk goes through a Cursor: removing a node moves every cursor that
// would step onto it past it, so a walk never reaches an unlinked node and never skips a live one.
class CListControl {
public:
    class Cursor;

    CListControl() = default;
    CListControl(const CListControl&) = delete;
    CListControl& operator=(const CListControl&) = delete;
    virtual ~CListControl() = default;

    void Insert(CElement* node, int32_t priority);
    // Unlinks a node of this list; a node that is in no list is left alone.
    void Remove(CElement* node);
    void Clear();
    CElement* GetFirst() const { return head_; }
    CElement* GetLast() const { return tail_; }

private:
    void Link(CElement* node, int32_t priority);

    CElement* head_ = nullptr;
    CElement* tail_ = nullptr;
    Cursor* cursors_ = nullptr;
};

// Walks a list from its head. Next() returns the following node, read after the caller has finished with
// the current one, so nodes appended meanwhile are visited too.
class CListControl::Cursor {
public:
    explicit Cursor(CListControl& list);
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    ~Cursor();

    CElement* Next();

private:
    friend class CListControl;

    CListControl& list_;
    Cursor* outer_;
    CElement* current_ = nullptr;
    // Set when the current node was removed: the node the walk goes on with.
    CElement* resume_ = nullptr;
    bool started_ = false;
    bool currentRemoved_ = false;
};

// Walks every node of a list as T, tolerating changes to the list during the walk.
template <typename T, typename F>
void ForEachNode(CListControl& list, F&& visit) {
    CListControl::Cursor cursor(list);
    while (CElement* node = cursor.Next()) {
        visit(static_cast<T*>(node));
    }
}

// The first node of a list, as T, for which the predicate holds; null when there is none.
template <typename T, typename P>
T* FindNode(const CListControl& list, P&& predicate) {
    for (CElement* node = list.GetFirst(); node; node = node->next) {
        if (predicate(static_cast<T*>(node))) {
            return static_cast<T*>(node);
        }
    }
    return nullptr;
}

// Unlinks and deletes every node of a list whose nodes it owns.
inline void DeleteAllNodes(CListControl& list) {
    while (CElement* node = list.GetFirst()) {
        list.Remove(node);
        delete node;
    }
}
