/*
 * Turns a configuration tree into a single string, so that a test can compare names, kinds and
 * payloads in one step. The two functions are mutually recursive: a group writes its values
 * through the value dump, and a value holding a group goes back to the group dump, while a list
 * dumps its elements one by one. Nothing is escaped, so the text is meant for comparing and not
 * for parsing back.
 */
#pragma once

#include "foundation/util/ConfigGroup.h"

#include <cstdio>
#include <string>

// A compact text of a configuration tree for comparisons: subgroups as name{...}, values as
// name=Type:payload; in map order.
inline std::string DumpConfigValue(const CKNConfigValue& v);

// Subgroups come before values whatever the order of insertion. The group's own name is left out,
// so two groups with different names but equal content dump alike, and an empty group gives an
// empty string.
inline std::string DumpConfigGroup(const CKNConfigGroup& group) {
    std::string out;
    for (const auto& [name, child] : group.GetSubgroups()) {
        out += name + "{" + DumpConfigGroup(*child) + "}";
    }
    for (const auto& [name, value] : group.GetValues()) {
        out += name + "=" + DumpConfigValue(value) + ";";
    }
    return out;
}

inline std::string DumpConfigValue(const CKNConfigValue& v) {
    char number[64] = {};
    switch (v.GetKind()) {
    case CKNConfigValue::KindString:
        return "String:\"" + v.GetString() + "\"";
    case CKNConfigValue::KindInt:
        return "Int:" + std::to_string(v.GetInt());
    case CKNConfigValue::KindDWord:
        return "DWord:" + std::to_string(v.GetDWord());
    case CKNConfigValue::KindShort:
        return "Short:" + std::to_string(v.GetShort());
    case CKNConfigValue::KindWord:
        return "Word:" + std::to_string(v.GetWord());
    case CKNConfigValue::KindByte:
        return "Byte:" + std::to_string(v.GetByte());
    case CKNConfigValue::KindChar:
        return "Char:" + std::to_string(v.GetChar());
    case CKNConfigValue::KindBool:
        return std::string("Bool:") + (v.GetBool() ? "1" : "0");
    case CKNConfigValue::KindDWordLong:
        return "DWordLong:" + std::to_string(v.GetDWordLong());
    case CKNConfigValue::KindFloat:
        // Nine significant digits tell any two floats apart, and 17 do the same for doubles below;
        // %g still prints 0.25 as 0.25.
        std::snprintf(number, sizeof number, "Float:%.9g", v.GetFloat());
        return number;
    case CKNConfigValue::KindDouble:
        std::snprintf(number, sizeof number, "Double:%.17g", v.GetDouble());
        return number;
    case CKNConfigValue::KindGUID:
        return "GUID:" + v.GetGUID().ToString();
    case CKNConfigValue::KindList: {
        std::string out = "List:[";
        for (const CKNConfigValue& element : v.GetList()) {
            // The comma follows the last element too: [Int:1,Int:2,].
            out += DumpConfigValue(element) + ",";
        }
        return out + "]";
    }
    case CKNConfigValue::KindGroup:
        return "Group:" + v.GetGroup().GetName() + "{" + DumpConfigGroup(v.GetGroup()) + "}";
    default:
        return v.GetTypeName() + std::to_string(v.GetKind());
    }
}
