// The value types of the game world record: Integer, Long, Single, Boolean,
// String and the actor, shot and point records.
#pragma once

#include <cstdint>
#include <string>

using Integer = int16_t;
using Long = int32_t;
using Single = float;
using String = std::string;

// A 16-bit truth value holding -1 for true and 0 for false, so that fields
// compared with -1 or combined bitwise behave as the game expects.
struct Boolean {
  int16_t raw = 0;

  constexpr Boolean() = default;
  constexpr Boolean(bool value) : raw(value ? -1 : 0) {}  // NOLINT: implicit by design
  constexpr operator bool() const { return raw != 0; }    // NOLINT: implicit by design
  constexpr Boolean operator!() const { return Boolean(raw == 0); }
};
static_assert(sizeof(Boolean) == 2);

// Visits every field of a record as (name, reference); a record type lists
// its fields once in a macro and gets its members and its visitor from it.
#define ZK_DECLARE_FIELD(type, name, ...) type name __VA_ARGS__{};
#define ZK_VISIT_FIELD(type, name, ...) visit(#name, record.name);

#define ZK_POINT_FIELDS(F) \
  F(Single, x)             \
  F(Single, y)             \
  F(Single, prevX)         \
  F(Single, prevY)

// Four Singles: a point and its previous position (or a segment's two ends).
struct PointRecord {
  ZK_POINT_FIELDS(ZK_DECLARE_FIELD)
};

#define ZK_SHOT_FIELDS(F) \
  F(Single, vx)           \
  F(Single, vy)           \
  F(Single, x)            \
  F(Single, y)            \
  F(Single, floorY)       \
  F(Single, floorLeft)    \
  F(Single, floorRight)   \
  F(Integer, phase)       \
  F(Integer, sprite)      \
  F(Integer, kind)

// A thrown weapon of the hero or an actor's shot.
struct ShotRecord {
  ZK_SHOT_FIELDS(ZK_DECLARE_FIELD)
};

#define ZK_ACTOR_FIELDS(F) \
  F(Integer, kind)         \
  F(Integer, state)        \
  F(Integer, motion)       \
  F(Integer, pose)         \
  F(Single, x)             \
  F(Single, y)             \
  F(Single, airVx)         \
  F(Single, vy)            \
  F(Single, walkVx)        \
  F(Boolean, facingLeft)   \
  F(Integer, walkFrame)    \
  F(Integer, walkTimer)    \
  F(Integer, sprite)       \
  F(Single, floorY)        \
  F(Single, floorLeft)     \
  F(Single, floorRight)    \
  F(Integer, attackFrame)  \
  F(Integer, attackTimer)  \
  F(Integer, timer)        \
  F(Boolean, shotFired)    \
  F(Integer, readyMax)     \
  F(Boolean, isBoss)       \
  F(Integer, hitPoints)

// One slot of the actor table.
struct ActorRecord {
  ZK_ACTOR_FIELDS(ZK_DECLARE_FIELD)
};

template <typename Visitor>
void VisitRecord(PointRecord& record, Visitor& visit) {
  ZK_POINT_FIELDS(ZK_VISIT_FIELD)
}
template <typename Visitor>
void VisitRecord(ShotRecord& record, Visitor& visit) {
  ZK_SHOT_FIELDS(ZK_VISIT_FIELD)
}
template <typename Visitor>
void VisitRecord(ActorRecord& record, Visitor& visit) {
  ZK_ACTOR_FIELDS(ZK_VISIT_FIELD)
}
