/*
 * Describes the settings' fields to the engine's asset system under their text names, adds the
 * checks that span less than the field types allow, and registers the type. Load then fetches the
 * one asset the services read. A new setting needs its member in the class and a Field line here,
 * and a check in Validate if some of its values make no sense.
 */
#include "game/services/PublisherSettings.h"

void PublisherSettings::DescribeFields(engine::TypeBuilder<PublisherSettings>& t)
{
    t.Field("m_GdprApplies", &PublisherSettings::m_GdprApplies);
    t.Field("m_InterstitialFreeLevels", &PublisherSettings::m_InterstitialFreeLevels, {-1000000, 1000000});
    // These bounds, like those of the free levels above, reach below zero; the minimum of 0 comes
    // from the checks in Validate.
    t.Field("m_InterstitialMinInterval", &PublisherSettings::m_InterstitialMinInterval, {-86400.0f, 86400.0f});
    t.Field("m_InterstitialCloseDelay", &PublisherSettings::m_InterstitialCloseDelay);
    t.Field("m_RewardedVideoDuration", &PublisherSettings::m_RewardedVideoDuration);
    t.Field("m_BannerText", &PublisherSettings::m_BannerText);
    t.Field("m_BannerButton", &PublisherSettings::m_BannerButton);
    t.Field("m_InterstitialTitle", &PublisherSettings::m_InterstitialTitle);
    t.Field("m_InterstitialText", &PublisherSettings::m_InterstitialText);
    t.Field("m_InterstitialButton", &PublisherSettings::m_InterstitialButton);
    t.Field("m_RewardedTitle", &PublisherSettings::m_RewardedTitle);
    t.Field("m_RewardedText", &PublisherSettings::m_RewardedText);
    t.Field("m_RewardedPrompt", &PublisherSettings::m_RewardedPrompt);
    t.Field("m_RewardedEarned", &PublisherSettings::m_RewardedEarned);
    t.Field("m_RewardedClaim", &PublisherSettings::m_RewardedClaim);
    t.Field("m_ConsentTitle", &PublisherSettings::m_ConsentTitle);
    t.Field("m_ConsentText", &PublisherSettings::m_ConsentText);
    t.Field("m_ConsentAccept", &PublisherSettings::m_ConsentAccept);
    t.Field("m_ConsentDecline", &PublisherSettings::m_ConsentDecline);
    t.Field("m_ConsentSettingsTitle", &PublisherSettings::m_ConsentSettingsTitle);
    t.Field("m_ConsentSettingsText", &PublisherSettings::m_ConsentSettingsText);
    t.Field("m_ConsentToggleLabel", &PublisherSettings::m_ConsentToggleLabel);
    t.Field("m_ConsentDone", &PublisherSettings::m_ConsentDone);
    t.Validate(
        [](const PublisherSettings& s, engine::Validation& v)
        {
            // Zero is accepted: the count is then above the limit from the first started level on,
            // so no level is free of adverts.
            if (s.m_InterstitialFreeLevels < 0)
                v.Fault("/m_InterstitialFreeLevels", "a negative number of levels", "0 or more");
            // Written as a negated comparison so that NaN is caught too: NaN >= 0 is false, while
            // a plain "< 0" test would let it through. The two time checks below do the same.
            if (!(s.m_InterstitialMinInterval >= 0.0f))
                v.Fault("/m_InterstitialMinInterval", "a negative interval", "0 seconds or more");
            if (!(s.m_InterstitialCloseDelay >= 0.0f))
                v.Fault("/m_InterstitialCloseDelay", "a negative delay", "0 seconds or more");
            // A video of no length would be "watched to the end" the moment it opens.
            if (!(s.m_RewardedVideoDuration > 0.0f))
                v.Fault("/m_RewardedVideoDuration", "a video that does not last", "more than 0 seconds");
        });
}
// This is the name of the type; the asset itself is looked up by c_ResourceName, "Publisher", so
// the two strings are not interchangeable.
VARNOCK_REGISTER_ASSET(PublisherSettings, "PublisherSettings");

const PublisherSettings* PublisherSettings::Load()
{
    return engine::Resources::Load<PublisherSettings>(c_ResourceName);
}
