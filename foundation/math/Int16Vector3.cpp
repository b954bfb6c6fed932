/*
 * Adds and subtracts integer triples component by component, wrapping each result to 16 bits. The
 * public functions differ only in operand and result widths; they share one template, which takes
 * the scalar operation as an argument.
 */
#include "foundation/math/Int16Vector3.h"

namespace {

// The inner casts drop the high halves and the outer one reads the low 16 bits as signed, so 32767
// + 1 gives -32768.
int16_t AddLow16(int32_t a, int32_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a) + static_cast<uint16_t>(b));
}

int16_t SubtractLow16(int32_t a, int32_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a) - static_cast<uint16_t>(b));
}

template <class Out, class In, class Op>
Out& Combine(Out& out, const In& a, const In& b, Op op) {
    // All three results exist before the assignment, so out may be a or b.
    out = {op(a.x, b.x), op(a.y, b.y), op(a.z, b.z)};
    return out;
}

} // namespace

Int16Vector3& Int16Vector3Add(Int16Vector3& out, const Int16Vector3& a, const Int16Vector3& b) {
    return Combine(out, a, b, AddLow16);
}

Int16Vector3& Int16Vector3Subtract(Int16Vector3& out, const Int16Vector3& a, const Int16Vector3& b) {
    return Combine(out, a, b, SubtractLow16);
}

Int32Vector3& Int16Vector3AddWide(Int32Vector3& out, const Int16Vector3& a, const Int16Vector3& b) {
    return Combine(out, a, b, AddLow16);
}

Int32Vector3& Int16Vector3SubtractWide(Int32Vector3& out, const Int16Vector3& a, const Int16Vector3& b) {
    return Combine(out, a, b, SubtractLow16);
}

Int32Vector3& Int32Vector3AddLow16(Int32Vector3& out, const Int32Vector3& a, const Int32Vector3& b) {
    return Combine(out, a, b, AddLow16);
}

Int32Vector3& Int32Vector3SubtractLow16(Int32Vector3& out, const Int32Vector3& a, const Int32Vector3& b) {
    return Combine(out, a, b, SubtractLow16);
}
