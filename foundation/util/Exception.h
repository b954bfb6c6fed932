#pragma once

#include <memory>

// The utility library's exception: an owned copy of its message.
class CKNException {
public:
    CKNException();
    explicit CKNException(const char* text);
    CKNException(const CKNException& other);
    CKNException& operator=(const CKNException&) = delete;
    virtual ~CKNException();

    // The message, or an empty text when there is none.
    virtual const char* GetMessage() const;

private:
    std::unique_ptr<char[]> message_;
};
