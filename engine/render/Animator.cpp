/*
 * Plays procedural clips by computing an offset and a scale factor each frame and applying them to
 * the rest pose taken in OnEnable(). Parameters and clips sit in two lists linked only by name
 * hashes. The setters just store values; nothing moves until Advance() reads them, starts clips,
 * consumes triggers, moves the clip times and writes the pose, in that order.
 */
#include "engine/render/Animator.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
constexpr float kPi = 3.14159265358979f;

const char* TypeName(AnimatorControllerParameterType t)
{
    switch (t)
    {
    case AnimatorControllerParameterType::Float:
        return "float";
    case AnimatorControllerParameterType::Bool:
        return "bool";
    case AnimatorControllerParameterType::Trigger:
        return "trigger";
    }
    return "?";
}
} // namespace

int Animator::StringToHash(const std::string& name)
{
    // FNV-1a: stable across runs and platforms.
    uint32_t h = 2166136261u;
    // Going through unsigned char gives bytes above 127 the same hash whether or not the
    // platform's char is signed.
    for (unsigned char c : name)
    {
        h ^= c;
        h *= 16777619u;
    }
    // Hashes with the top bit set come out as negative ints, so a negative value is no sign of an
    // error.
    return static_cast<int>(h);
}

void Animator::AddParameter(const std::string& name, AnimatorControllerParameterType type, float defaultValue)
{
    const int hash = StringToHash(name);
    if (Find(hash))
    {
        Log::Warning("Animator: parameter '" + name + "' is declared twice; the first one stays", this);
        return;
    }
    Parameter p;
    p.hash = hash;
    p.name = name;
    p.type = type;
    // A trigger ignores its default, so it cannot fire by itself on the first Advance(). A bool is
    // normalised to 0 or 1: a default of 0.3 is stored as 1.
    p.value = type == AnimatorControllerParameterType::Trigger ? 0.0f
              : type == AnimatorControllerParameterType::Bool  ? (defaultValue != 0.0f ? 1.0f : 0.0f)
                                                               : defaultValue;
    m_Parameters.push_back(p);
}

void Animator::AddClip(const AnimatorClip& clip)
{
    ClipState s;
    s.clip = clip;
    // 0 marks "no parameter" and has to be set by hand, because hashing an empty string gives the
    // non-zero starting value.
    s.parameterHash = clip.parameter.empty() ? 0 : StringToHash(clip.parameter);
    s.speedHash = clip.speedParameter.empty() ? 0 : StringToHash(clip.speedParameter);
    // Only a warning: the clip is added anyway and its parameter is looked up on each Advance(),
    // so one declared later still works.
    if (!clip.parameter.empty() && !Find(s.parameterHash))
        Log::Warning("Animator: clip '" + clip.name + "' is bound to '" + clip.parameter +
                         "', which is not a declared parameter",
                     this);
    s.playing = clip.parameter.empty();
    m_Clips.push_back(s);
}

// The result points into m_Parameters and may dangle after the next AddParameter(), so use it at
// once and do not store it.
Animator::Parameter* Animator::Find(int hash)
{
    for (Parameter& p : m_Parameters)
        if (p.hash == hash)
            return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(int hash) const
{
    for (const Parameter& p : m_Parameters)
        if (p.hash == hash)
            return &p;
    return nullptr;
}

Animator::Parameter* Animator::Expect(int hash, AnimatorControllerParameterType type, const char* call)
{
    return const_cast<Parameter*>(static_cast<const Animator*>(this)->Expect(hash, type, call));
}

// Returns null after a warning when the parameter is missing or of another type; setters then do
// nothing and getters return false or 0.
const Animator::Parameter* Animator::Expect(int hash, AnimatorControllerParameterType type, const char* call) const
{
    const Parameter* p = Find(hash);
    if (!p)
    {
        Log::Warning(std::string("Animator.") + call + ": parameter (hash " + std::to_string(hash) +
                         ") does not exist",
                     this);
        return nullptr;
    }
    if (p->type != type)
    {
        Log::Warning(std::string("Animator.") + call + ": parameter '" + p->name + "' is a " + TypeName(p->type) +
                         ", not a " + TypeName(type),
                     this);
        return nullptr;
    }
    return p;
}

void Animator::SetTrigger(int hash)
{
    if (Parameter* p = Expect(hash, AnimatorControllerParameterType::Trigger, "SetTrigger"))
        p->value = 1.0f;
}

void Animator::ResetTrigger(int hash)
{
    if (Parameter* p = Expect(hash, AnimatorControllerParameterType::Trigger, "ResetTrigger"))
        p->value = 0.0f;
}

void Animator::SetBool(int hash, bool value)
{
    if (Parameter* p = Expect(hash, AnimatorControllerParameterType::Bool, "SetBool"))
        p->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(int hash) const
{
    const Parameter* p = Expect(hash, AnimatorControllerParameterType::Bool, "GetBool");
    return p && p->value != 0.0f;
}

void Animator::SetFloat(int hash, float value)
{
    if (Parameter* p = Expect(hash, AnimatorControllerParameterType::Float, "SetFloat"))
        p->value = value;
}

float Animator::GetFloat(int hash) const
{
    const Parameter* p = Expect(hash, AnimatorControllerParameterType::Float, "GetFloat");
    return p ? p->value : 0.0f;
}

bool Animator::IsTriggerSet(const std::string& name) const
{
    // Uses Find() rather than Expect(), so asking about an unknown name returns false without a
    // warning.
    const Parameter* p = Find(StringToHash(name));
    return p && p->type == AnimatorControllerParameterType::Trigger && p->value != 0.0f;
}

bool Animator::IsPlaying(const std::string& clipName) const
{
    for (const ClipState& c : m_Clips)
        if (c.clip.name == clipName)
            return c.playing;
    return false;
}

void Animator::OnEnable()
{
    // OnDisable() puts the rest pose back first, so disabling and enabling again does not take a
    // mid-clip offset as the new rest.
    m_RestPosition = transform()->localPosition();
    m_RestScale = transform()->localScale();
    m_HasRest = true;
}

void Animator::OnDisable()
{
    // Leave the object at rest, not frozen mid-clip.
    if (m_HasRest)
    {
        transform()->SetLocalPosition(m_RestPosition);
        transform()->SetLocalScale(m_RestScale);
    }
    // Clips rewind but parameters keep their values, so a bool left true starts its clip again on
    // the next Advance().
    for (ClipState& c : m_Clips)
    {
        c.playing = c.clip.parameter.empty();
        c.time = 0.0f;
    }
}

void Animator::LateUpdate()
{
    Advance(Time::deltaTime());
}

void Animator::Advance(float dt)
{
    // 1. Start clips: a set trigger restarts its clips and is consumed; a true bool starts its
    // clip if it is not already playing.
    for (ClipState& c : m_Clips)
    {
        if (c.parameterHash == 0)
            continue;
        Parameter* p = Find(c.parameterHash);
        if (!p)
            continue;
        if (p->type == AnimatorControllerParameterType::Trigger && p->value != 0.0f)
        {
            c.playing = true;
            c.time = 0.0f;
        }
        else if (p->type == AnimatorControllerParameterType::Bool && p->value != 0.0f && !c.playing)
        {
            c.playing = true;
            c.time = 0.0f;
        }
    }
    // Triggers are cleared in a second pass so that all clips bound to the same one start
    // together; clearing in the first pass would start only the first. A trigger without a clip
    // stays set.
    for (ClipState& c : m_Clips)
        if (c.parameterHash != 0)
            if (Parameter* p = Find(c.parameterHash); p && p->type == AnimatorControllerParameterType::Trigger)
                p->value = 0.0f;

    // 2. Advance and sum the offsets.
    Vector3 offset(0.0f);
    // Offsets add up but scales multiply: factors of 1.1 and 1.2 give 1.32.
    float scale = 1.0f;
    for (ClipState& c : m_Clips)
    {
        if (!c.playing)
            continue;
        float clipSpeed = speed;
        if (c.speedHash != 0)
            if (const Parameter* p = Find(c.speedHash); p && p->type == AnimatorControllerParameterType::Float)
                clipSpeed *= p->value;
        // Time is a fraction of one play: 0.016 s of a 0.25 s clip at speed 1 adds 0.064. The
        // lower bound avoids a division by zero for a clip without duration.
        c.time += dt * clipSpeed / std::max(c.clip.duration, 1e-4f);
        if (c.time >= 1.0f)
        {
            const Parameter* p = c.parameterHash ? Find(c.parameterHash) : nullptr;
            // Checked only at the end of a play, which is why a bool turned off mid-cycle lets the
            // clip run out first.
            const bool loops = c.parameterHash == 0 ||
                               (p && p->type == AnimatorControllerParameterType::Bool && p->value != 0.0f);
            // Keeping the fraction holds a loop's rhythm even when a long frame skips whole
            // cycles: 2.3 becomes 0.3. A finished clip skips the pose code below and adds nothing.
            if (loops)
                c.time -= std::floor(c.time);
            else
            {
                c.playing = false;
                c.time = 0.0f;
                continue;
            }
        }
        const float t = c.time;
        switch (c.clip.kind)
        {
        // The factor is 1 at both ends, so the clip starts and stops without a jump. With
        // amplitude 0.2 at t = 0.5 it is 1 + 0.2 * 1 * 0.5 * 1.6 = 1.16.
        case ProceduralClipKind::ScalePunch:
            // A quick swell that overshoots a little on the way back.
            scale *= 1.0f + c.clip.amplitude * std::sin(kPi * t) * (1.0f - t) * 1.6f;
            break;
        case ProceduralClipKind::Recoil:
        {
            // k climbs to 1 in the first 15% of the play and falls back to 0 over the rest; the
            // cubic below smooths both ends. At t = 0.575, k is 0.5 and the offset is half the
            // amplitude.
            const float k = t < 0.15f ? t / 0.15f : 1.0f - (t - 0.15f) / 0.85f;
            offset += c.clip.axis * (c.clip.amplitude * k * k * (3.0f - 2.0f * k));
            break;
        }
        // One full sine period ends where it began, so the loop has no seam: +amplitude at t =
        // 0.25, -amplitude at 0.75.
        case ProceduralClipKind::IdleBob:
            offset += c.clip.axis * (c.clip.amplitude * std::sin(2.0f * kPi * t));
            break;
        }
    }

    // 3. The pose: rest plus offsets.
    if (m_HasRest)
    {
        // Computed from the rest pose, not the current one, so offsets do not pile up over frames,
        // and with no clip playing the object returns to rest.
        transform()->SetLocalPosition(m_RestPosition + offset);
        transform()->SetLocalScale(m_RestScale * scale);
    }
}
} // namespace engine
