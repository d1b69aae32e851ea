/*
 * Turns one number of the run into label text. Update polls the chosen source each frame and
 * compares a packed key with the last one shown, so the string work runs only on a change. The
 * coin count is the exception to polling the source: an event keeps a local copy that Refresh
 * reads.
 */
#include "game/flow/PlainRunText.h"

#include "game/flow/Progression.h"
#include "game/flow/VarnockGameMode.h"

#include "engine/ui/Text.h"
#include "game/economy/IncrementalCurrency.h"

using IncrementalFramework::IncrementalCurrency;

void PlainRunText::DescribeFields(engine::TypeBuilder<PlainRunText>& t)
{
    t.Field("m_Shows", &PlainRunText::m_Shows);
    t.Field("m_Format", &PlainRunText::m_Format);
    // Refresh would show the same fixed text for every number if the format had no "{0}", so such
    // content is reported as a fault.
    t.Validate([](const PlainRunText& text, engine::Validation& v) {
        if (text.m_Format.find("{0}") == std::string::npos)
            v.Fault("/m_Format", "a format without \"{0}\"", "a text where {0} stands for the number");
    });
}
VARNOCK_REGISTER_COMPONENT(PlainRunText, "PlainRunText");
VARNOCK_REGISTER_ENUM(ERunText, {"PLAYER_LEVEL", ERunText::PLAYER_LEVEL}, {"CURRENCY", ERunText::CURRENCY},
                      {"KILLS", ERunText::KILLS}, {"ARENA", ERunText::ARENA}, {"LEVEL_REWARD", ERunText::LEVEL_REWARD},
                      {"MULTIPLIER", ERunText::MULTIPLIER});

void PlainRunText::Awake()
{
    m_Text = GetComponent<engine::Text>();
    // The store is read once; afterwards its change event keeps the copy (a read builds a key).
    m_Currency = IncrementalCurrency::GetCurrency();
    IncrementalCurrency::onCurrencyChanged.Add(this, &PlainRunText::OnCurrencyChanged);
}

void PlainRunText::OnDestroy()
{
    IncrementalCurrency::onCurrencyChanged.Remove(this, &PlainRunText::OnCurrencyChanged);
}

void PlainRunText::OnEnable()
{
    // Forced, so the text is written on enabling even when the key equals the last one shown.
    Refresh(true);
}

void PlainRunText::Update()
{
    Refresh(false);
}

void PlainRunText::OnCurrencyChanged(int32_t current, int32_t)
{
    m_Currency = current;
}

void PlainRunText::Refresh(bool force)
{
    engine::Text* text = m_Text.Get();
    if (!text)
        return;
    const VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    int32_t value = 0, second = 0;
    switch (m_Shows)
    {
    case ERunText::PLAYER_LEVEL:
        // During SUCCESS the level was already raised: show the one just won.
        value = StarterKit::Progression::PlayerLevelId() + 1;
        // With 4 stored, the label reads 5 during play; the win stores 5, and 5 + 1 - 1 keeps it
        // at 5 until SUCCESS ends.
        if (mode && mode->GetCurrentPhase() == StarterKit::GamePhase::SUCCESS)
            value -= 1;
        break;
    case ERunText::CURRENCY:
        value = m_Currency;
        break;
    case ERunText::KILLS:
        value = mode ? mode->KillCount : 0;
        break;
    case ERunText::ARENA:
        // The index counts from 0 and is capped at the count: index 5 of 5 arenas gives min(6, 5)
        // = 5. A count of 0 still shows arena 1, as does having no game mode.
        value = mode ? std::min(mode->CurrentChunkID + 1, std::max(mode->ChunkCount, 1)) : 1;
        second = mode ? mode->ChunkCount : 0;
        break;
    case ERunText::LEVEL_REWARD:
        value = mode ? mode->CalculateBaseReward() : 0;
        // A multiplier below 1 counts as 1, so a base of 50 shows 50 with multiplier 0 and 150
        // with multiplier 3.
        if (mode && mode->GetCurrentPhase() == StarterKit::GamePhase::SUCCESS)
            value *= std::max(mode->LastRewardMultiplierAmount(), 1);
        break;
    case ERunText::MULTIPLIER:
        value = mode ? std::max(mode->LastRewardMultiplierAmount(), 1) : 1;
        break;
    }
    // Packs both numbers into one comparison: value 3 and second 5 give 3 * 2^32 + 5 =
    // 12884901893. The unsigned cast keeps a negative second from spreading its sign bits into the
    // upper half.
    const int64_t key = (static_cast<int64_t>(value) << 32) ^ static_cast<uint32_t>(second);
    if (!force && key == m_Shown)
        return;
    m_Shown = key;
    std::string shown = m_Format;
    // Only the first "{0}" and the first "{1}" are replaced; a format without "{1}" just leaves
    // the second number out.
    if (std::size_t at = shown.find("{0}"); at != std::string::npos)
        shown.replace(at, 3, std::to_string(value));
    if (std::size_t at = shown.find("{1}"); at != std::string::npos)
        shown.replace(at, 3, std::to_string(second));
    text->SetText(std::move(shown));
}
