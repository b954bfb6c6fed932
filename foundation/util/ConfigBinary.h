#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class CKNBinaryBuffer;

// Where the configuration tree's binary form is read from. Every read reports whether all its bytes
// were there.
class ConfigBinarySource {
public:
    virtual ~ConfigBinarySource() = default;
    virtual bool Read(void* dest, std::uint32_t n) = 0;
    // A name up to its terminating zero.
    virtual bool ReadName(std::string& out) = 0;
    // n bytes of text, gathered in steps so that a false length allocates no more than is there.
    bool ReadText(std::string& out, std::uint32_t n);
};

// Where the binary form is written to.
class ConfigBinarySink {
public:
    virtual ~ConfigBinarySink() = default;
    virtual bool Write(const void* p, std::uint32_t n) = 0;
};

class ConfigBufferSource : public ConfigBinarySource {
public:
    explicit ConfigBufferSource(CKNBinaryBuffer& buffer) : buffer_(buffer) {}
    bool Read(void* dest, std::uint32_t n) override;
    bool ReadName(std::string& out) override;

private:
    CKNBinaryBuffer& buffer_;
};

// Names end at a zero byte, or at a carriage return whose following byte is skipped; a name must fit
// the 4096-byte name area with its terminator.
class ConfigFileSource : public ConfigBinarySource {
public:
    static constexpr std::size_t kNameArea = 4096;

    explicit ConfigFileSource(std::FILE* file) : file_(file) {}
    bool Read(void* dest, std::uint32_t n) override;
    bool ReadName(std::string& out) override;

private:
    std::FILE* file_;
};

class ConfigBufferSink : public ConfigBinarySink {
public:
    explicit ConfigBufferSink(CKNBinaryBuffer& buffer) : buffer_(buffer) {}
    bool Write(const void* p, std::uint32_t n) override;

private:
    CKNBinaryBuffer& buffer_;
};

class ConfigFileSink : public ConfigBinarySink {
public:
    explicit ConfigFileSink(std::FILE* file) : file_(file) {}
    bool Write(const void* p, std::uint32_t n) override;

private:
    std::FILE* file_;
};
