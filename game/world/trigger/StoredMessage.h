#pragma once

#include <cstdint>

// Whether level data may send the message from a stored link or event: only messages whose parameters are
// plain values or object references. Messages whose receivers read memory through a parameter (damage and
// contact records, frame times, checkpoint buffers...) would take a stored number for an address.
bool IsStoredMessageAllowed(uint32_t message);
