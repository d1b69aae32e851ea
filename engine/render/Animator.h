#pragma once
// Animator: named parameters (trigger, float, bool) that choose simple procedural clips — a scale
// punch, a recoil, an idle bob — played on its object's local position and scale.
//
// Parameters are declared (AddParameter) before they are used; setting or reading one that does
// not exist logs a warning and changes nothing, so a misspelt name shows up at once.
//   Trigger: set by SetTrigger, stays set until a clip bound to it starts (which consumes it)
//            or ResetTrigger; a clip bound to a trigger plays once from its start each time.
//   Bool:    a clip bound to a bool plays in a loop while the bool is true and finishes its
//            current cycle when it turns false.
//   Float:   a clip's speedParameter multiplies its playback speed.
// A clip bound to no parameter loops all the time (an idle bob).
//
// The pose. At OnEnable the animator takes its object's local position and scale as the rest
// pose and from then on owns them: every frame (LateUpdate) they are the rest pose plus the sum of
// the playing clips' offsets. Put it on a visual child, not on the object that game code moves.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
enum class AnimatorControllerParameterType
{
    Float,
    Bool,
    Trigger,
};

enum class ProceduralClipKind
{
    ScalePunch, // scale swells by `amplitude` (a fraction) and settles back
    Recoil,     // moves `amplitude` along `axis` at once and eases back
    IdleBob,    // moves along `axis` by ±`amplitude` in a sine
};

struct AnimatorClip
{
    std::string name;
    ProceduralClipKind kind = ProceduralClipKind::ScalePunch;
    std::string parameter;      // trigger or bool that plays it; empty: always
    std::string speedParameter; // optional float multiplying the playback speed
    float duration = 0.25f;     // seconds of one play (a loop's period) at speed 1
    float amplitude = 0.2f;
    Vector3 axis{0.0f, 0.0f, -1.0f}; // local direction of a recoil or a bob
};

class Animator : public Component
{
    VARNOCK_FIELDS(Animator); // content fields: RenderFields.cpp

public:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static int StringToHash(const std::string& name);

    void AddParameter(const std::string& name, AnimatorControllerParameterType type, float defaultValue = 0.0f);
    void AddClip(const AnimatorClip& clip);
    bool HasParameter(const std::string& name) const { return Find(StringToHash(name)) != nullptr; }

    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    // Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(const std::string& name) const;

    // Playback speed of every clip (× each clip's speed parameter).
    float speed = 1.0f;

    // Whether the named clip is playing now.
    bool IsPlaying(const std::string& clipName) const;
    // Advances the clips by `dt` seconds and applies the pose (LateUpdate does this every frame).
    void Advance(float dt);

private:
    struct Parameter
    {
        int hash = 0;
        std::string name;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float value = 0.0f; // a bool or trigger is 0 or 1
    };
    struct ClipState
    {
        AnimatorClip clip;
        int parameterHash = 0;
        int speedHash = 0;
        bool playing = false;
        float time = 0.0f; // 0..1 through one play
    };
    Parameter* Find(int hash);
    const Parameter* Find(int hash) const;
    Parameter* Expect(int hash, AnimatorControllerParameterType type, const char* call);
    const Parameter* Expect(int hash, AnimatorControllerParameterType type, const char* call) const;

    std::vector<Parameter> m_Parameters;
    std::vector<ClipState> m_Clips;
    Vector3 m_RestPosition{0.0f};
    Vector3 m_RestScale{1.0f};
    bool m_HasRest = false;
};
} // namespace engine
