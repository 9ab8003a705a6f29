// The play state compared whole, field by field and to the bit: -0 is not 0, and a NaN is the
// same as a NaN of the same bits. The fields come from one structured binding, which stops
// the build when PlayState gains or loses a field, so no comparison here can leave one out.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <tuple>
#include <type_traits>
#include <utility>

#include "play_state.h"

inline auto fieldsOf(const PlayState& s) {
  const auto& [startPos, endPos, playLength, lengthScale, prevRewind, playPos, prevGate, playing,
               prevFilePos, prevPitch, increment, idleCount] = s;
  return std::tie(startPos, endPos, playLength, lengthScale, prevRewind, playPos, prevGate, playing,
                  prevFilePos, prevPitch, increment, idleCount);
}

template <typename T>
bool sameBits(T a, T b) {
  static_assert(std::is_arithmetic_v<T>);
  if constexpr (std::is_floating_point_v<T>) {
    using Bits = std::conditional_t<sizeof(T) == sizeof(uint64_t), uint64_t, uint32_t>;
    static_assert(sizeof(Bits) == sizeof(T));
    Bits x;
    Bits y;
    std::memcpy(&x, &a, sizeof a);
    std::memcpy(&y, &b, sizeof b);
    return x == y;
  } else {
    return a == b;
  }
}

namespace play_state_bits {

template <typename Tuple, size_t... I>
int firstDifference(const Tuple& a, const Tuple& b, std::index_sequence<I...>) {
  int found = -1;
  ((found = found < 0 && !sameBits(std::get<I>(a), std::get<I>(b)) ? static_cast<int>(I) : found),
   ...);
  return found;
}

}  // namespace play_state_bits

// The position of the first field, in PlayState's order, whose bits differ; -1 for none.
inline int firstDifference(const PlayState& a, const PlayState& b) {
  const auto x = fieldsOf(a);
  return play_state_bits::firstDifference(
      x, fieldsOf(b), std::make_index_sequence<std::tuple_size_v<decltype(x)>>());
}

// Every field in order, for a failure's message.
inline std::ostream& operator<<(std::ostream& out, const PlayState& s) {
  std::apply([&out](const auto&... field) { ((out << field << ' '), ...); }, fieldsOf(s));
  return out;
}
