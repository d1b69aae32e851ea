/*
 * Checks a variant's look when content is described, then writes it into the shared RenderSettings
 * and the main camera. Apply runs on enable and again on Start, and the last look applied wins.
 * Some empty colour names reset their setting while others leave the earlier value standing.
 */
#include "game/camera/EnvironmentLook.h"

#include "engine/render/Render.h"

using namespace engine;

namespace
{
// An empty name or one the loaded palette holds; content names its colours from palette.txt,
// which the host loads before content.
void CheckPaletteName(const std::string& name, const char* field, Validation& v)
{
    // Empty passes because Apply gives each empty name a meaning of its own.
    if (!name.empty() && !Palette::Has(name))
        v.Fault(std::string("/") + field, "a palette colour \"" + name + "\" that the loaded palette does not name",
                "a colour name from palette.txt (loaded before content)");
}
} // namespace

void EnvironmentLook::DescribeFields(TypeBuilder<EnvironmentLook>& t)
{
    t.Field("m_SkyColor", &EnvironmentLook::m_SkyColor);
    t.Field("m_LightColor", &EnvironmentLook::m_LightColor);
    t.Field("m_LightIntensity", &EnvironmentLook::m_LightIntensity);
    t.Field("m_AmbientSkyColor", &EnvironmentLook::m_AmbientSkyColor);
    t.Field("m_AmbientGroundColor", &EnvironmentLook::m_AmbientGroundColor);
    t.Field("m_FogColor", &EnvironmentLook::m_FogColor);
    t.Field("m_FogStartDistance", &EnvironmentLook::m_FogStartDistance);
    t.Field("m_FogEndDistance", &EnvironmentLook::m_FogEndDistance);
    t.Validate([](const EnvironmentLook& look, Validation& v) {
        CheckPaletteName(look.m_SkyColor, "m_SkyColor", v);
        CheckPaletteName(look.m_LightColor, "m_LightColor", v);
        CheckPaletteName(look.m_AmbientSkyColor, "m_AmbientSkyColor", v);
        CheckPaletteName(look.m_AmbientGroundColor, "m_AmbientGroundColor", v);
        CheckPaletteName(look.m_FogColor, "m_FogColor", v);
        // The negated test reports NaN as well as negative values.
        if (!(look.m_LightIntensity >= 0.0f))
            v.Fault("/m_LightIntensity", "a light intensity of " + detail::FormatNumber(look.m_LightIntensity),
                    "an intensity of 0 or more");
        // The distances matter only with fog on, so they are not checked when the fog colour is
        // empty. An end equal to the start, such as 30 to 30, is a fault.
        if (!look.m_FogColor.empty() && !(look.m_FogStartDistance >= 0.0f && look.m_FogEndDistance > look.m_FogStartDistance))
            v.Fault("/m_FogEndDistance",
                    "fog from " + detail::FormatNumber(look.m_FogStartDistance) + " to " +
                        detail::FormatNumber(look.m_FogEndDistance) + " units",
                    "a start of 0 or more and an end beyond it");
    });
}
VARNOCK_REGISTER_COMPONENT(EnvironmentLook, "EnvironmentLook");

void EnvironmentLook::Apply() const
{
    // The light travels along the sun object's forward axis.
    RenderSettings::lightDirection = transform()->forward();
    // An empty name resets the light to white, so the previous look's colour does not linger.
    RenderSettings::lightColor = m_LightColor.empty() ? Color{1, 1, 1, 1} : Palette::Get(m_LightColor);
    RenderSettings::lightIntensity = m_LightIntensity;
    // Unlike the light colour, an empty ambient name keeps whatever is set, which may come from
    // the look shown before this one.
    if (!m_AmbientSkyColor.empty())
        RenderSettings::ambientSkyColor = Palette::Get(m_AmbientSkyColor);
    if (!m_AmbientGroundColor.empty())
        RenderSettings::ambientGroundColor = Palette::Get(m_AmbientGroundColor);
    // Written every time, so a look without a fog colour turns off fog left on by another.
    RenderSettings::fog = !m_FogColor.empty();
    if (RenderSettings::fog)
    {
        RenderSettings::fogColor = Palette::Get(m_FogColor);
        RenderSettings::fogStartDistance = m_FogStartDistance;
        RenderSettings::fogEndDistance = m_FogEndDistance;
    }
    // With no main camera or an empty sky name the background stays as it was; a camera that
    // becomes the main one later does not get this colour until Apply runs again.
    if (Camera* camera = Camera::main(); camera && !m_SkyColor.empty())
        camera->backgroundColor = Palette::Get(m_SkyColor);
}
