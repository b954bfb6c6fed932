/*
 * Keeps a priority-ordered intrusive list that can change while it is being walked. Each live
 * Cursor is chained to its list, and Insert, Remove and Clear correct the chained cursors as they
 * change the links. Next then needs just the cursor's own state to find the following node.
 */
#include "core/component/ListControl.h"

void CListControl::Insert(CElement* node, int32_t priority) {
    Link(node, priority);
    // A walk whose current node was removed goes on with the node that now follows the gap.
    for (Cursor* cursor = cursors_; cursor; cursor = cursor->outer_) {
        // With A, B, C and the walk on B, removing B sets resume_ to C; inserting D before C makes
        // D next. At the tail both sides are null, so an appended node is still visited.
        if (cursor->currentRemoved_ && cursor->resume_ == node->next) {
            cursor->resume_ = node;
        }
    }
}

void CListControl::Link(CElement* node, int32_t priority) {
    node->priority = priority;
    node->next = nullptr;
    node->previous = nullptr;
    if (!head_) {
        head_ = tail_ = node;
        return;
    }
    // Equal priority goes behind the tail, which keeps insertion order.
    if (priority >= tail_->priority) {
        node->previous = tail_;
        tail_->next = node;
        tail_ = node;
        return;
    }
    CElement* after = head_;
    // The tail's priority is higher here, so the loop stops before null. Inserting 5 into 0, 5, 5,
    // 9 stops at 9.
    while (after->priority <= priority) {
        after = after->next;
    }
    node->next = after;
    node->previous = after->previous;
    if (after->previous) {
        after->previous->next = node;
    } else {
        head_ = node;
    }
    after->previous = node;
}

void CListControl::Remove(CElement* node) {
    // A node without a predecessor that is not the head is unlinked already.
    if (!node || (node != head_ && !node->previous)) {
        return;
    }
    // Must run before the unlinking below, which clears node->next.
    for (Cursor* cursor = cursors_; cursor; cursor = cursor->outer_) {
        if (cursor->currentRemoved_ && cursor->resume_ == node) {
            cursor->resume_ = node->next;
        } else if (!cursor->currentRemoved_ && cursor->current_ == node) {
            cursor->currentRemoved_ = true;
            cursor->resume_ = node->next;
        }
    }
    if (node->previous) {
        node->previous->next = node->next;
    } else {
        head_ = node->next;
    }
    if (node->next) {
        node->next->previous = node->previous;
    } else {
        tail_ = node->previous;
    }
    node->next = nullptr;
    node->previous = nullptr;
}

void CListControl::Clear() {
    CElement* node = head_;
    while (node) {
        CElement* next = node->next;
        node->next = nullptr;
        node->previous = nullptr;
        node->priority = 0;
        node = next;
    }
    head_ = tail_ = nullptr;
    for (Cursor* cursor = cursors_; cursor; cursor = cursor->outer_) {
        cursor->currentRemoved_ = true;
        cursor->resume_ = nullptr;
    }
}

CListControl::Cursor::Cursor(CListControl& list) : list_(list), outer_(list.cursors_) {
    list.cursors_ = this;
}

CListControl::Cursor::~Cursor() {
    Cursor** link = &list_.cursors_;
    // Searching the chain lets cursors end in any order; the list must outlive them.
    while (*link != this) {
        link = &(*link)->outer_;
    }
    *link = outer_;
}

CElement* CListControl::Cursor::Next() {
    if (!started_) {
        started_ = true;
        current_ = list_.head_;
    } else if (currentRemoved_) {
        current_ = resume_;
    } else if (current_) {
        current_ = current_->next;
    }
    currentRemoved_ = false;
    resume_ = nullptr;
    return current_;
}
