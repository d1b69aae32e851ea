#pragma once
// The vector, quaternion, matrix and colour types every engine and game file uses.
//
// One convention everywhere: Y up, Z forward, X right, left-handed; angles in degrees at the API.
// glm's quaternion and matrix arithmetic is handedness-free, so a positive rotation about Y turns
// +Z toward +X and a positive rotation about X tips +Z down, as the convention requires.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine
{
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// Linear RGBA with components in [0, 1] (values outside are allowed for HDR maths).
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

namespace Vectors
{
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 left{-1.0f, 0.0f, 0.0f};
} // namespace Vectors

inline const Quaternion QuaternionIdentity{1.0f, 0.0f, 0.0f, 0.0f}; // w, x, y, z
} // namespace engine
