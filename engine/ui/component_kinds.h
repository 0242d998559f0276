#pragma once
// The kinds the widget classes declare on their components (Component::HasKind): one bit a class,
// so a component with the bit is that class and a static_cast to it is sound.
#include <cstdint>

namespace engine {

inline constexpr std::uint32_t kGraphicKind = 1u << 0;
inline constexpr std::uint32_t kGroupKind = 1u << 1;
inline constexpr std::uint32_t kRectMaskKind = 1u << 2;

}  // namespace engine
