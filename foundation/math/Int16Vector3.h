#pragma once

#include <cstdint>
#include <type_traits>

// Integer triples whose sums and differences wrap to 16 bits.
struct Int16Vector3 {
    int16_t x, y, z;
};

struct Int32Vector3 {
    int32_t x, y, z;
};

static_assert(sizeof(Int16Vector3) == 6 && std::is_trivially_copyable_v<Int16Vector3>);
static_assert(sizeof(Int32Vector3) == 12 && std::is_trivially_copyable_v<Int32Vector3>);

Int16Vector3& Int16Vector3Add(Int16Vector3& out, const Int16Vector3& a, const Int16Vector3& b);
Int16Vector3& Int16Vector3Subtract(Int16Vector3& out, const Int16Vector3& a, const Int16Vector3& b);

// The wrapped 16-bit sum or difference, sign-extended.
Int32Vector3& Int16Vector3AddWide(Int32Vector3& out, const Int16Vector3& a, const Int16Vector3& b);
Int32Vector3& Int16Vector3SubtractWide(Int32Vector3& out, const Int16Vector3& a, const Int16Vector3& b);

// Only the low 16 bits of each component take part; the wrapped result is sign-extended.
Int32Vector3& Int32Vector3AddLow16(Int32Vector3& out, const Int32Vector3& a, const Int32Vector3& b);
Int32Vector3& Int32Vector3SubtractLow16(Int32Vector3& out, const Int32Vector3& a, const Int32Vector3& b);
