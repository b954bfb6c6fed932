#pragma once

namespace platform {

// Whether this processor has a path for the software renderer's spans. The portable scalar path runs
// everywhere, so the answer is always yes.
bool HasSpanPath();

} // namespace platform
