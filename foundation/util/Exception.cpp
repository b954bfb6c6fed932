/*
 * Keeps an exception's message as a heap copy, so the text outlives the caller's buffer and copied
 * exceptions share no storage.
 */
#include "foundation/util/Exception.h"

#include <cstring>

namespace {

// Null stays null, which GetMessage later turns into an empty text.
std::unique_ptr<char[]> CopyText(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    const std::size_t size = std::strlen(text) + 1;
    auto copy = std::make_unique<char[]>(size);
    std::memcpy(copy.get(), text, size);
    return copy;
}

} // namespace

CKNException::CKNException() = default;

CKNException::CKNException(const char* text) : message_(CopyText(text)) {}

CKNException::CKNException(const CKNException& other) : message_(CopyText(other.message_.get())) {}

CKNException::~CKNException() = default;

const char* CKNException::GetMessage() const {
    return message_ ? message_.get() : "";
}
