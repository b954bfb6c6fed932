#include <bit>

// The engine reads little-endian records with memcpy and keeps native 64-bit pointers beside them.
static_assert(std::endian::native == std::endian::little, "little-endian hosts only");
static_assert(sizeof(void*) == 8, "64-bit hosts only");
