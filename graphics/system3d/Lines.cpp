/*
 * Stores line segments with packed colours and chains them into groups. The next pointer lives in
 * the line, so a line can be in one group at a time; Submit puts it into its 3D system's default
 * group. Groups keep bare pointers, so a line must outlive its stay there.
 */
#include "graphics/system3d/Lines.h"

#include "graphics/system3d/3DSystem.h"
#include "graphics/system3d/Truncate.h"

namespace {

constexpr uint16_t kBlendBit5 = 0x20;
constexpr uint16_t kBlendBit6 = 0x40;

} // namespace

C3DLine::C3DLine(C3DPSXSystem* owner) : owner_(owner) {
    SetBlendType(0);
    const Vector3 white{1.0f, 1.0f, 1.0f};
    SetColours(white, white);
    flags_ = 0;
}

void C3DLine::SetColours(const Vector3& a, const Vector3& b) {
    SetColourA(a);
    SetColourB(b);
}

void C3DLine::SetEnds(const Vector3& a, const Vector3& b) {
    endA_ = a;
    endB_ = b;
}

void C3DLine::SetBlendType(int32_t type) {
    blendType_ = type;
    switch (type) {
    case 1:
        flags_ = static_cast<uint16_t>((flags_ & ~kBlendBit5) | kBlendBit6);
        break;
    case 2:
        flags_ = static_cast<uint16_t>((flags_ & ~(kBlendBit5 | kBlendBit6)) | kBlendBit5);
        break;
    case 3:
        flags_ = static_cast<uint16_t>(flags_ & ~(kBlendBit5 | kBlendBit6));
        break;
    default:
        // The flag bits stay: after type 1, type 7 stores 0 with bit 6 still set.
        blendType_ = 0;
        break;
    }
}

void C3DLine::Submit() {
    owner_->GetDefaultLineGroup()->Add(this);
}

uint32_t C3DLine::PackColour(const Vector3& colour) {
    // Nothing is clamped, so components must lie in 0..1: 0.5 gives 127, while 2.0 gives 510 and
    // spills into the next channel.
    const auto channel = [](float c) { return static_cast<uint32_t>(TruncateToInt32(c * 255.0f)); };
    return channel(colour.x) | channel(colour.y) << 8 | channel(colour.z) << 16;
}

C3DLine* C3DLineGroup::Add(C3DLine* line) {
    // The line must not be in the group yet: adding the first one again would link it to itself.
    line->SetNext(first_);
    first_ = line;
    ++count_;
    return line;
}

int32_t C3DLineGroup::Clear() {
    first_ = nullptr;
    count_ = 0;
    return 0;
}
