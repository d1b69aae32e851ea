// What content sets on the render components, and the plain records they hold.
//
//   MeshRenderer    mesh (a built-in mesh by name: "capsule"), material, castShadows,
//                   shadowRadius, blendShapeWeights
//   Material        a record: name, color (linear) or paletteColor (a name in palette.txt, which
//                   the host loads before content; a headless host that loads no palette keeps
//                   "color" and draws nothing anyway), transparent, unlit, castShadows. Each
//                   renderer or particle system read from content gets its own shared material;
//                   copies of a prefab share the template's, so a crowd keeps one material.
//   ParticleSystem  main, emission, shape, over-lifetime and drawing settings, stopAction;
//                   startPaletteColor (a palette name) replaces startColor's colour, keeping its
//                   alpha, as a material's paletteColor does
//   Animator        speed and its controller: {"parameters": [...], "clips": [...]}, declared
//                   together so every clip is bound to a parameter declared before it
//   Camera          fieldOfView, nearClipPlane, farClipPlane, backgroundColor, orthographic,
//                   orthographicSize
// Runtime state (live particles, playing clips, pixel sizes, property blocks) is not read.
#include "engine/assets/ContentFault.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
namespace
{


// Describes the fields that content can set on MeshRenderer, ParticleSystem, Animator and Camera,
// and on the records they hold, then registers those types and their enums by name at the end.
// Plain values are bound straight to members with Field, while meshes, materials, palette colours
// and the animator's controller go through Property, whose setter turns a name or record into the
// object the component keeps. Faults are reported to a Validation with a path relative to the
// value being checked, an account of what was found and what was expected. The checks only report;
// they correct no value.
const char* const kMeshNames = "box, sphere, capsule, cylinder, plane, arrow, gate_frame, quad, bending_box";

// A null mesh reads back as "", the same text that clears a mesh when set, so an unset mesh
// survives being read and written again. A set mesh does so only if its own name is one that
// PrimitiveMeshes::Find accepts.
std::string MeshName(const std::shared_ptr<const Mesh>& mesh) { return mesh ? mesh->name : std::string(); }

// "" clears the mesh; any other text must name a built-in mesh.
void CheckMeshName(const std::string& name, Validation& v)
{
    // Find decides what is valid; kMeshNames is only the text shown in the fault. A new built-in
    // mesh therefore has to be added to that list by hand, or the message will leave it out. The
    // path is "" because the fault concerns the whole value, not a part of it.
    if (!name.empty() && !PrimitiveMeshes::Find(name))
        v.Fault("", "an unknown mesh \"" + name + "\"", std::string("a built-in mesh: ") + kMeshNames);
}

// What a material read from content starts from: the renderer's own, else a default one (white).
Material MaterialValue(const std::shared_ptr<Material>& material) { return material ? *material : Material(); }

// NaN fails the comparison and infinity fails isfinite, so only finite numbers above zero pass.
// Zero is refused.
bool Positive(float value) { return value > 0.0f && std::isfinite(value); }

// One parameter an animator declares, as content writes it.
struct AnimatorParameterSetup
{
    VARNOCK_FIELDS(AnimatorParameterSetup);
    std::string name;
    // The default matters to the checks in AnimatorSetup: a Trigger may drive a clip through its
    // "parameter", but is refused as a "speedParameter", which needs an explicit Float.
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    float defaultValue = 0.0f;
};

// An animator's parameters and clips, read as one value so the parameters exist before any clip
// binds to them.
struct AnimatorSetup
{
    VARNOCK_FIELDS(AnimatorSetup);
    std::vector<AnimatorParameterSetup> parameters;
    std::vector<AnimatorClip> clips;
};

void AnimatorParameterSetup::DescribeFields(TypeBuilder<AnimatorParameterSetup>& t)
{
    t.Field("name", &AnimatorParameterSetup::name);
    t.Field("type", &AnimatorParameterSetup::type);
    t.Field("defaultValue", &AnimatorParameterSetup::defaultValue);
}

// Returns the first parameter with that name, or null. The duplicate check relies on getting the
// first match. The pointer refers into setup.parameters, so it is valid only while that vector is
// unchanged.
const AnimatorParameterSetup* FindParameter(const AnimatorSetup& setup, const std::string& name)
{
    for (const AnimatorParameterSetup& p : setup.parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

void AnimatorSetup::DescribeFields(TypeBuilder<AnimatorSetup>& t)
{
    t.Field("parameters", &AnimatorSetup::parameters);
    t.Field("clips", &AnimatorSetup::clips);
    // These checks need both lists at once, which is why they sit on the setup and not on the
    // single records. A clip's own values, such as its duration, are checked in DescribeClip.
    t.Validate([](const AnimatorSetup& s, Validation& v) {
        for (std::size_t i = 0; i < s.parameters.size(); ++i)
        {
            const std::string at = "/parameters/" + std::to_string(i) + "/name";
            // The empty name is tested first, so two nameless parameters are each reported as
            // nameless and not as duplicates. For the rest, a parameter is a duplicate when the
            // lookup by its name finds an earlier entry: with names "a", "b", "a", index 2 finds
            // entry 0 instead of itself, and the fault lands on /parameters/2/name, leaving the
            // first "a" unreported.
            if (s.parameters[i].name.empty())
                v.Fault(at, "a parameter without a name", "a name the game sets it by");
            else if (FindParameter(s, s.parameters[i].name) != &s.parameters[i])
                v.Fault(at, "a second parameter named \"" + s.parameters[i].name + "\"", "unique parameter names");
        }
        for (std::size_t i = 0; i < s.clips.size(); ++i)
        {
            const AnimatorClip& clip = s.clips[i];
            const std::string at = "/clips/" + std::to_string(i);
            // An empty name means the clip is bound to nothing and plays always, so there is
            // nothing to look up.
            if (!clip.parameter.empty())
            {
                const AnimatorParameterSetup* p = FindParameter(s, clip.parameter);
                // The null test has to come before the type is read. Keeping the two cases apart
                // lets the message tell a misspelt name from a Float used in the wrong place.
                if (!p)
                    v.Fault(at + "/parameter", "a clip bound to \"" + clip.parameter + "\", which is not a declared parameter",
                            "the name of a Trigger or Bool parameter in \"parameters\", or \"\" to play always");
                else if (p->type == AnimatorControllerParameterType::Float)
                    v.Fault(at + "/parameter", "a clip bound to \"" + clip.parameter + "\", a Float parameter",
                            "a Trigger or Bool parameter (a Float sets a clip's speedParameter)");
            }
            if (!clip.speedParameter.empty())
            {
                const AnimatorParameterSetup* p = FindParameter(s, clip.speedParameter);
                // Here an undeclared name and a wrong type share one message; the short-circuit
                // keeps a null p from being dereferenced.
                if (!p || p->type != AnimatorControllerParameterType::Float)
                    v.Fault(at + "/speedParameter",
                            "a speed parameter \"" + clip.speedParameter + "\" that is not a declared Float parameter",
                            "the name of a Float parameter in \"parameters\", or \"\"");
            }
        }
    });
}

// Checks a range found in the member called field, which becomes part of the fault's path and so
// must match the name given to Field. With positive set, the minimum must be above 0; otherwise 0
// is accepted. Equal ends are valid and give a constant.
void CheckMinMax(const MinMax& value, const char* field, bool positive, Validation& v)
{
    // Both tests run, so one range can raise two faults: 0 to -1 with positive set is reported as
    // reversed and again for its minimum.
    if (value.max < value.min)
        v.Fault(std::string("/") + field, "a range from " + FaultNumber(value.min) + " down to " + FaultNumber(value.max),
                "\"min\" no greater than \"max\"");
    // Only the minimum is compared with zero, since a maximum that is not below it then meets the
    // same bound.
    if (positive ? !(value.min > 0.0f) : value.min < 0.0f)
        v.Fault(std::string("/") + field + "/min", "a minimum of " + FaultNumber(value.min),
                positive ? "a value above 0" : "a value of 0 or more");
}
} // namespace

// ---- Material ------------------------------------------------------------------------------

namespace
{
// A palette name as content gives it: checked against the palette when one is loaded.
void CheckPaletteName(const std::string& name, Validation& v)
{
    // With no palette loaded any name passes, so that a headless host can still read the content.
    // The setters repeat the Has test for this reason and leave the colour as it was.
    if (!name.empty() && !Palette::IsEmpty() && !Palette::Has(name))
        v.Fault("", "a palette colour \"" + name + "\" that the loaded palette does not name",
                "a colour name from palette.txt (loaded before content)");
}

struct MaterialFields
{
    static void Describe(TypeBuilder<Material>& t)
    {
        t.Field("name", &Material::name);
        // "color" and "paletteColor" both write Material::color, so whichever is set last decides
        // the result.
        t.Field("color", &Material::color);
        // A palette colour replaces "color" (linear, as Palette::Get gives it).
        t.Property(
            "paletteColor", [](const Material&) { return std::string(); },
            [](Material& m, const std::string& name) {
                // The name itself is not stored, which is why the getter gives "": once set, a
                // palette colour can be read back only as "color". Unlike a particle system's
                // startPaletteColor, this replaces the whole colour, alpha included.
                if (!name.empty() && Palette::Has(name))
                    m.color = Palette::Get(name);
            },
            CheckPaletteName);
        t.Field("transparent", &Material::transparent);
        t.Field("unlit", &Material::unlit);
        t.Field("castShadows", &Material::castShadows);
    }
};
} // namespace

template <>
void detail::FieldAccess::Describe<Material>(TypeBuilder<Material>& builder)
{
    MaterialFields::Describe(builder);
}

// ---- MeshRenderer --------------------------------------------------------------------------

void MeshRenderer::DescribeFields(TypeBuilder<MeshRenderer>& t)
{
    // Setting "" passes null to SetMesh. A name unknown to Find would give null as well, so
    // without CheckMeshName a misspelling would look just like a mesh cleared on purpose.
    t.Property(
        "mesh", [](const MeshRenderer& r) { return MeshName(r.mesh()); },
        [](MeshRenderer& r, const std::string& name) { r.SetMesh(name.empty() ? nullptr : PrimitiveMeshes::Find(name)); },
        CheckMeshName);
    // The getter hands out a copy and the setter wraps the new value in a fresh shared material.
    // Setting it on one renderer therefore leaves alone others that shared the old material.
    t.Property(
        "material", [](const MeshRenderer& r) { return MaterialValue(r.sharedMaterial()); },
        [](MeshRenderer& r, const Material& m) { r.SetSharedMaterial(std::make_shared<Material>(m)); });
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("shadowRadius", &MeshRenderer::shadowRadius);
    // Shapes 0 and 1, 0..100.
    t.Property(
        "blendShapeWeights",
        [](const MeshRenderer& r) { return std::array<float, 2>{r.GetBlendShapeWeight(0), r.GetBlendShapeWeight(1)}; },
        [](MeshRenderer& r, const std::array<float, 2>& w) {
            r.SetBlendShapeWeight(0, w[0]);
            r.SetBlendShapeWeight(1, w[1]);
        },
        [](const std::array<float, 2>& w, Validation& v) {
            // The test is written as a negated range so that NaN, which fails both comparisons, is
            // reported too. Each weight is checked by itself: {120, 50} gives one fault, at path
            // "/0".
            for (int i = 0; i < 2; ++i)
                if (!(w[i] >= 0.0f && w[i] <= 100.0f))
                    v.Fault("/" + std::to_string(i), "a blend shape weight of " + FaultNumber(w[i]), "a weight in 0..100");
        });
    t.Validate([](const MeshRenderer& r, Validation& v) {
        // Zero is valid and means the radius comes from the mesh, so only negative and non-finite
        // values are refused.
        if (r.shadowRadius < 0.0f || !std::isfinite(r.shadowRadius))
            v.Fault("/shadowRadius", "a shadow radius of " + FaultNumber(r.shadowRadius),
                    "0 (from the mesh) or a radius above 0, world units");
    });
}

// ---- ParticleSystem ------------------------------------------------------------------------

namespace
{
// Holds the descriptions of three plain records, including AnimatorClip, which belongs to the
// Animator and not to particles. The FieldAccess specialisations below forward to them.
struct ParticleRecords
{
    // There is no check here because the lower bound depends on the use: a lifetime must be above
    // 0, while a speed or size may be 0. ParticleSystem applies CheckMinMax to its own ranges.
    static void DescribeMinMax(TypeBuilder<MinMax>& t)
    {
        t.Field("min", &MinMax::min);
        t.Field("max", &MinMax::max);
    }
    static void DescribeBurst(TypeBuilder<ParticleBurst>& t)
    {
        t.Field("time", &ParticleBurst::time);
        t.Field("count", &ParticleBurst::count);
        // Zero is allowed for both: a burst at time 0 and a burst of no particles are valid.
        t.Validate([](const ParticleBurst& b, Validation& v) {
            if (b.time < 0.0f)
                v.Fault("/time", "a burst at " + FaultNumber(b.time) + " s", "a time of 0 or more seconds after Play");
            if (b.count < 0)
                v.Fault("/count", "a burst of " + std::to_string(b.count) + " particles", "a count of 0 or more");
        });
    }
    static void DescribeClip(TypeBuilder<AnimatorClip>& t)
    {
        t.Field("name", &AnimatorClip::name);
        t.Field("kind", &AnimatorClip::kind);
        t.Field("parameter", &AnimatorClip::parameter);
        t.Field("speedParameter", &AnimatorClip::speedParameter);
        t.Field("duration", &AnimatorClip::duration);
        t.Field("amplitude", &AnimatorClip::amplitude);
        t.Field("axis", &AnimatorClip::axis);
        t.Validate([](const AnimatorClip& c, Validation& v) {
            // Zero is refused here, unlike Animator::speed, where 0 is accepted.
            if (!Positive(c.duration))
                v.Fault("/duration", "a clip lasting " + FaultNumber(c.duration) + " s", "a duration above 0 seconds");
        });
    }
};
} // namespace

template <>
void detail::FieldAccess::Describe<MinMax>(TypeBuilder<MinMax>& builder)
{
    ParticleRecords::DescribeMinMax(builder);
}
template <>
void detail::FieldAccess::Describe<ParticleBurst>(TypeBuilder<ParticleBurst>& builder)
{
    ParticleRecords::DescribeBurst(builder);
}
template <>
void detail::FieldAccess::Describe<AnimatorClip>(TypeBuilder<AnimatorClip>& builder)
{
    ParticleRecords::DescribeClip(builder);
}

void ParticleSystem::DescribeFields(TypeBuilder<ParticleSystem>& t)
{
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    // Writes into startColor, so a startColor set afterwards replaces it entirely. The getter
    // gives "" because the name is not kept.
    t.Property(
        "startPaletteColor", [](const ParticleSystem&) { return std::string(); },
        [](ParticleSystem& p, const std::string& name) {
            if (!name.empty() && Palette::Has(name))
            {
                const Color c = Palette::Get(name);
                // Only red, green and blue come from the palette. With a startColor of (1, 1, 1,
                // 0.5) and a palette colour of (0.2, 0.4, 0.8), the result is (0.2, 0.4, 0.8,
                // 0.5), so a fade set in startColor is kept.
                p.startColor = {c.r, c.g, c.b, p.startColor.a};
            }
        },
        CheckPaletteName);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("coneAngle", &ParticleSystem::coneAngle);
    t.Field("sizeAtEnd", &ParticleSystem::sizeAtEnd);
    t.Field("colorAtEnd", &ParticleSystem::colorAtEnd);
    // "" draws a camera-facing quad.
    t.Property(
        "mesh", [](const ParticleSystem& p) { return MeshName(p.mesh); },
        [](ParticleSystem& p, const std::string& name) { p.mesh = name.empty() ? nullptr : PrimitiveMeshes::Find(name); },
        CheckMeshName);
    // Absent: an unlit soft round dot.
    t.Property(
        "material", [](const ParticleSystem& p) { return MaterialValue(p.material); },
        [](ParticleSystem& p, const Material& m) { p.material = std::make_shared<Material>(m); });
    t.Field("billboard", &ParticleSystem::billboard);
    t.Field("stopAction", &ParticleSystem::stopAction);
    t.Validate([](const ParticleSystem& p, Validation& v) {
        if (!Positive(p.duration))
            v.Fault("/duration", "a duration of " + FaultNumber(p.duration) + " s", "a duration above 0 seconds");
        // Lifetime is the one range of the three that must start above 0.
        CheckMinMax(p.startLifetime, "startLifetime", true, v);
        CheckMinMax(p.startSpeed, "startSpeed", false, v);
        CheckMinMax(p.startSize, "startSize", false, v);
        if (p.maxParticles < 0)
            v.Fault("/maxParticles", "a limit of " + std::to_string(p.maxParticles) + " particles", "0 or more particles");
        if (p.rateOverTime < 0.0f)
            v.Fault("/rateOverTime", "a rate of " + FaultNumber(p.rateOverTime) + " particles per second",
                    "a rate of 0 or more");
        if (p.shapeRadius < 0.0f)
            v.Fault("/shapeRadius", "a negative shape radius (" + FaultNumber(p.shapeRadius) + ")", "a radius of 0 or more");
        // Both ends, 0 and 180, are allowed, and the negated form also reports NaN.
        if (!(p.coneAngle >= 0.0f && p.coneAngle <= 180.0f))
            v.Fault("/coneAngle", "a cone of " + FaultNumber(p.coneAngle) + " degrees", "an angle in 0..180 degrees");
        if (p.sizeAtEnd < 0.0f)
            v.Fault("/sizeAtEnd", "a size factor of " + FaultNumber(p.sizeAtEnd), "a factor of 0 or more");
    });
}

// ---- Animator ------------------------------------------------------------------------------

void Animator::DescribeFields(TypeBuilder<Animator>& t)
{
    t.Field("speed", &Animator::speed);
    // The getter returns an empty setup whatever the animator holds, so parameters and clips
    // cannot be read back through this property. The setter adds to the animator and removes
    // nothing first.
    t.Property(
        "controller", [](const Animator&) { return AnimatorSetup(); },
        [](Animator& a, const AnimatorSetup& setup) {
            // Parameters go in before clips because a clip names the parameters it is bound to.
            for (const AnimatorParameterSetup& p : setup.parameters)
                a.AddParameter(p.name, p.type, p.defaultValue);
            for (const AnimatorClip& clip : setup.clips)
                a.AddClip(clip);
        });
    t.Validate([](const Animator& a, Validation& v) {
        if (a.speed < 0.0f || !std::isfinite(a.speed))
            v.Fault("/speed", "a playback speed of " + FaultNumber(a.speed), "a speed of 0 or more");
    });
}

// ---- Camera --------------------------------------------------------------------------------

void Camera::DescribeFields(TypeBuilder<Camera>& t)
{
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Validate([](const Camera& c, Validation& v) {
        // The size is checked only for an orthographic camera, so a perspective one may carry an
        // unused value. The field of view below is checked in both modes.
        if (c.orthographic && !Positive(c.orthographicSize))
            v.Fault("/orthographicSize", "an orthographic size of " + FaultNumber(c.orthographicSize),
                    "half the view's height in world units, above 0");
        if (!(c.fieldOfView > 0.0f && c.fieldOfView < 180.0f))
            v.Fault("/fieldOfView", "a field of view of " + FaultNumber(c.fieldOfView) + " degrees",
                    "a vertical angle between 0 and 180 degrees");
        // The far plane is compared only once the near plane is known to be valid, so a bad near
        // plane gives one fault and not a second, misleading one. With near at 0.3, a far plane of
        // 0.3 is refused, as it must lie strictly beyond; an infinite far plane is refused too.
        if (!Positive(c.nearClipPlane))
            v.Fault("/nearClipPlane", "a near plane at " + FaultNumber(c.nearClipPlane), "a distance above 0");
        else if (!(c.farClipPlane > c.nearClipPlane) || !std::isfinite(c.farClipPlane))
            v.Fault("/farClipPlane",
                    "a far plane at " + FaultNumber(c.farClipPlane) + ", not beyond the near plane at " +
                        FaultNumber(c.nearClipPlane),
                    "a distance beyond the near plane");
    });
}

// The string is the registered name and need not match the C++ one: AnimatorParameterSetup and
// AnimatorSetup go by "AnimatorParameter" and "AnimatorController".
VARNOCK_REGISTER_RECORD(Material, "Material");
VARNOCK_REGISTER_RECORD(MinMax, "MinMax");
VARNOCK_REGISTER_RECORD(ParticleBurst, "ParticleBurst");
VARNOCK_REGISTER_RECORD(AnimatorClip, "AnimatorClip");
VARNOCK_REGISTER_RECORD(AnimatorParameterSetup, "AnimatorParameter");
VARNOCK_REGISTER_RECORD(AnimatorSetup, "AnimatorController");
// Enum values are listed by hand, so a value added to one of these enums needs an entry here to
// have a registered name.
VARNOCK_REGISTER_ENUM(ParticleShape, {"Sphere", ParticleShape::Sphere}, {"Hemisphere", ParticleShape::Hemisphere},
                      {"Cone", ParticleShape::Cone});
VARNOCK_REGISTER_ENUM(ParticleStopAction, {"None", ParticleStopAction::None}, {"Disable", ParticleStopAction::Disable},
                      {"Destroy", ParticleStopAction::Destroy}, {"Callback", ParticleStopAction::Callback});
VARNOCK_REGISTER_ENUM(AnimatorControllerParameterType, {"Float", AnimatorControllerParameterType::Float},
                      {"Bool", AnimatorControllerParameterType::Bool}, {"Trigger", AnimatorControllerParameterType::Trigger});
VARNOCK_REGISTER_ENUM(ProceduralClipKind, {"ScalePunch", ProceduralClipKind::ScalePunch},
                      {"Recoil", ProceduralClipKind::Recoil}, {"IdleBob", ProceduralClipKind::IdleBob});
VARNOCK_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");
VARNOCK_REGISTER_COMPONENT(ParticleSystem, "ParticleSystem");
VARNOCK_REGISTER_COMPONENT(Animator, "Animator");
VARNOCK_REGISTER_COMPONENT(Camera, "Camera");
} // namespace engine
