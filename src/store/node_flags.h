// The bits of node and element flags.
#pragma once
#include <cstdint>

// Bits of Node::flags.
inline constexpr uint32_t NODE_OPEN = 0x01;
inline constexpr uint32_t NODE_REFLEX = 0x02;
inline constexpr uint32_t NODE_DELETED = 0x04;
inline constexpr uint32_t NODE_NO_SMOOTH = 0x08;
inline constexpr uint32_t NODE_NO_COSMETICS = 0x10;
inline constexpr uint32_t NODE_VERTEX = 0x20;
inline constexpr uint32_t NODE_CONTOUR = 0x40;
inline constexpr uint32_t NODE_DUMPED = 0x80;
inline constexpr uint32_t NODE_CODE_MASK = 0xff00;
inline constexpr uint32_t NODE_ANGLE_LT120 = 0x10000;
inline constexpr uint32_t NODE_ANGLE_LT210 = 0x20000;
inline constexpr uint32_t NODE_ANGLE_LT320 = 0x40000;
inline constexpr uint32_t NODE_ANGLE_GE320 = 0x80000;
inline constexpr uint32_t NODE_ANGLE_CLASSES = 0xf0000;
inline constexpr uint32_t NODE_DONE = 0x100000;
inline constexpr uint32_t NODE_LAYER = 0x200000;
inline constexpr uint32_t NODE_FRONT = 0x400000;
inline constexpr uint32_t NODE_CONSTRAINED = 0x800000;
// A stand-in for a split-line node while a front part is meshed apart
// (mesh/split_fork.h); never on a node of the pools.
inline constexpr uint32_t NODE_STANDIN = 0x1000000;

// Bits of Element::flags.
inline constexpr uint32_t ELEM_DELETED = 0x02;

// The vertex code kept in bits 8 to 15.
inline constexpr uint32_t node_code(uint32_t flags) { return (flags & NODE_CODE_MASK) >> 8; }
