#pragma once

#include <string>

class CKNConfigGroup;

// One parse of configuration text into a group.
class CKNConfigParser {
public:
    CKNConfigParser(const char* text, CKNConfigGroup& root);

    // Clears the group and parses the whole text into it; on failure the group keeps what was parsed.
    bool Parse();
    // "<message> at line <n>" after a failed parse.
    const std::string& GetError() const { return error_; }

private:
    bool ParseBody(CKNConfigGroup& group, bool isRoot, int depth);
    bool ParseGroup(CKNConfigGroup& group, const std::string& name, int depth);
    bool ParseValue(CKNConfigGroup& group, const std::string& name);
    bool StoreValue(CKNConfigGroup& group, const std::string& name, const std::string& type,
                    const std::string& text);
    bool ReadToken(std::string& token);
    bool SkipSpace();
    bool Fail(const std::string& message);

    const char* start_;
    const char* pos_;
    const char* end_;
    std::string error_;
    bool quoted_ = false;
    CKNConfigGroup& root_;
    const char* tokenStart_;
};
