#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// The frame hooks a component type overrides. The player loop keeps one list per hook and walks only
// the components on it, so a scene of mostly passive components costs what its few active ones do.
enum class FrameHook : std::uint8_t { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
inline constexpr std::size_t kFrameHookCount = 3;
inline constexpr std::uint8_t kEveryFrameHook = 0b111;

}  // namespace engine
