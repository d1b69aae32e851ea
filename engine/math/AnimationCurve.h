#pragma once
// An editable float curve: keys with a time, a value and the slopes on either side, evaluated as a
// cubic Hermite spline between neighbouring keys and held at the first / last value outside them.

#include <vector>

namespace engine
{
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope (value per unit time) arriving at the key
    float outTangent = 0.0f; // slope leaving the key; an infinite slope makes the segment a step

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve
{
public:
    // Keys in ascending time order. Evaluate() relies on that order: edit through AddKey(), or call
    // SortKeys() after changing `keys` by hand. Two keys at the same time make a jump.
    std::vector<Keyframe> keys;

    // The linear default: from (0, 0) to (1, 1), the identity on 0..1.
    AnimationCurve();
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    // The curve's value at time t:
    // - no keys: 0; one key: its value;
    // - t at or before the first key: the first value; at or after the last key: the last value;
    // - between keys k0 and k1: Hermite interpolation with slopes k0.outTangent and k1.inTangent,
    //   or k0.value when either slope is infinite (a stepped segment).
    float Evaluate(float t) const;

    // Inserts a key keeping time order (after keys at the same time); returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    // Stable sort by time.
    void SortKeys();
    int length() const { return static_cast<int>(keys.size()); }

    // A straight line from (t0, v0) to (t1, v1); both tangents equal the line's slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The value v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);
    // An S-shaped ease from (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
};
} // namespace engine
