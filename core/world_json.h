// The world record as JSON (every field by name, arrays nested in index
// order) and as a canonical byte image for frame hashes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/world.h"

// The JSON object's members for every field, without the surrounding braces.
std::string WorldJsonMembers(World& world);

// Canonical bytes of every field in declaration order.
void WorldBytes(World& world, std::vector<uint8_t>& out);

// Reads the canonical bytes back into the record; false (the record partly
// overwritten) when the bytes are not exactly one image of this build's record.
bool WorldFromBytes(World& world, const uint8_t* data, size_t size);

// A 64-bit hash of the canonical bytes.
uint64_t WorldHash(World& world);
