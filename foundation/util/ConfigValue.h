/*
 * Declares a variant value: a kind tag selects either one 64-bit field, shared by the scalar
 * kinds, or one of four owned heap payloads for string, GUID, list and group. Constructors and
 * assignments are overloaded on the C++ type, while setters and getters carry the kind in their
 * names. A list holds further values and a value can own a group, so values nest into trees.
 * Binary input and output accept a FILE or a memory buffer, and the private WriteTo and ReadFrom
 * work on a sink or source instead.
 */
#pragma once

#include "foundation/util/GUID.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The group type stays incomplete here. A unique_ptr member allows that only if the destructor and
// the constructors are defined where CKNConfigGroup is complete, so they must not move inline into
// this header.
class CKNBinaryBuffer;
class CKNConfigGroup;
class ConfigBinarySink;
class ConfigBinarySource;

// A tagged value of the configuration tree. It owns its string, GUID, list or group and copies them deeply.
class CKNConfigValue {
public:
    // The binary form begins with a kind byte, so renumbering a kind would change the meaning of
    // data already written, and a new number has to fit in one byte.
    enum Kind : std::uint32_t {
        KindInvalid = 0,
        KindString = 1,
        KindInt = 2,
        KindDWord = 3,
        KindShort = 4,
        KindWord = 5,
        KindByte = 6,
        KindChar = 7,
        KindBool = 8,
        KindDWordLong = 9,
        KindFloat = 10,
        KindDouble = 11,
        KindGUID = 12,
        KindList = 13,
        KindGroup = 14,
    };
    using List = std::vector<CKNConfigValue>;

    CKNConfigValue();
    CKNConfigValue(const CKNConfigValue& other);
    // Being noexcept matters for List: a growing std::vector moves its elements only when the move
    // cannot throw, and would otherwise deep-copy each subtree.
    CKNConfigValue(CKNConfigValue&& other) noexcept;
    explicit CKNConfigValue(const std::string& v);
    // Without this overload a string literal would pick the bool constructor, because pointer to
    // bool is a standard conversion and ranks above the conversion to std::string.
    explicit CKNConfigValue(const char* v);
    // The argument's exact type picks the overload, so 5 and 5u select different ones. A signed
    // 64-bit argument matches none exactly and is ambiguous, so cast it first.
    explicit CKNConfigValue(std::int32_t v);
    explicit CKNConfigValue(std::uint32_t v);
    explicit CKNConfigValue(std::int16_t v);
    explicit CKNConfigValue(std::uint16_t v);
    explicit CKNConfigValue(std::uint8_t v);
    explicit CKNConfigValue(std::int8_t v);
    explicit CKNConfigValue(bool v);
    explicit CKNConfigValue(std::uint64_t v);
    explicit CKNConfigValue(float v);
    explicit CKNConfigValue(double v);
    explicit CKNConfigValue(const CKNGUID& v);
    explicit CKNConfigValue(const List& v);
    explicit CKNConfigValue(const CKNConfigGroup& v);
    ~CKNConfigValue();

    CKNConfigValue& operator=(const CKNConfigValue& other);
    CKNConfigValue& operator=(CKNConfigValue&& other) noexcept;
    CKNConfigValue& operator=(const std::string& v);
    CKNConfigValue& operator=(const char* v);
    CKNConfigValue& operator=(std::int32_t v);
    CKNConfigValue& operator=(std::uint32_t v);
    CKNConfigValue& operator=(std::int16_t v);
    CKNConfigValue& operator=(std::uint16_t v);
    CKNConfigValue& operator=(std::uint8_t v);
    CKNConfigValue& operator=(std::int8_t v);
    CKNConfigValue& operator=(bool v);
    CKNConfigValue& operator=(std::uint64_t v);
    CKNConfigValue& operator=(float v);
    CKNConfigValue& operator=(double v);
    CKNConfigValue& operator=(const CKNGUID& v);
    CKNConfigValue& operator=(const List& v);
    CKNConfigValue& operator=(const CKNConfigGroup& v);

    void SetString(const std::string& v);
    void SetString(const char* v);
    void SetInt(std::int32_t v);
    void SetDWord(std::uint32_t v);
    void SetShort(std::int16_t v);
    void SetWord(std::uint16_t v);
    void SetByte(std::uint8_t v);
    void SetChar(std::int8_t v);
    void SetBool(bool v);
    void SetDWordLong(std::uint64_t v);
    void SetFloat(float v);
    void SetDouble(double v);
    void SetGUID(const CKNGUID& v);
    void SetList(const List& v);
    void SetGroup(const CKNConfigGroup& v);

    // Takes v's kind and a copy of its payload.
    void Assign(const CKNConfigValue& v);
    void Clear();

    std::uint32_t GetKind() const { return kind_; }
    std::string GetTypeName() const;

    // The payload; a value of another kind gives zero or an empty string, GUID, list or group.
    const std::string& GetString() const;
    std::int32_t GetInt() const;
    std::uint32_t GetDWord() const;
    std::int16_t GetShort() const;
    std::uint16_t GetWord() const;
    std::uint8_t GetByte() const;
    std::int8_t GetChar() const;
    bool GetBool() const;
    std::uint64_t GetDWordLong() const;
    float GetFloat() const;
    double GetDouble() const;
    const CKNGUID& GetGUID() const;
    const List& GetList() const;
    const CKNConfigGroup& GetGroup() const;

    // Binary form: a kind byte, then the kind's payload.
    bool WriteBinary(std::FILE* file) const;
    bool WriteBinary(CKNBinaryBuffer& buffer) const;
    // Clears, then reads the binary form; false on malformed or truncated input.
    bool ReadBinary(std::FILE* file);
    bool ReadBinary(CKNBinaryBuffer& buffer);

private:
    friend class CKNConfigGroup;

    // T must fit the eight bytes of bits_; std::uint64_t and double fill them completely.
    template <typename T>
    void SetScalar(Kind kind, T v);
    template <typename T>
    T GetScalar(Kind kind) const;

    void Swap(CKNConfigValue& other) noexcept;
    bool WriteTo(ConfigBinarySink& sink) const;
    bool ReadFrom(ConfigBinarySource& source, int depth);

    std::uint32_t kind_ = KindInvalid;
    // A float 1.0 is held as its bit pattern 0x3F800000, not as the integer 1, so the field means
    // nothing without kind_.
    std::uint64_t bits_ = 0; // payload of the scalar kinds, as in memory
    // unique_ptr members rule out a default member-wise copy, so copying has to clone each payload
    // explicitly. A payload member added here also needs handling in copying, Swap and Clear.
    std::unique_ptr<std::string> string_;
    std::unique_ptr<CKNGUID> guid_;
    std::unique_ptr<List> list_;
    std::unique_ptr<CKNConfigGroup> group_;
};
