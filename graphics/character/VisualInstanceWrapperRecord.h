#pragma once

#include <cstddef>
#include <cstdint>

// Resource type 8003, the visual-instance wrapper: {behaviour, optional reference to a visual instance}.
inline constexpr int16_t VisualInstanceWrapperTypeId = 8003;

inline constexpr size_t kVisualInstanceWrapperRecordSize = 8;
inline constexpr size_t kVisualInstanceWrapperInstanceOffset = 4;

static_assert(kVisualInstanceWrapperInstanceOffset + 4 == kVisualInstanceWrapperRecordSize);
