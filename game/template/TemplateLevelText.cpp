/*
 * Polls the level manager each frame and rewrites the text only when the level index differs from
 * the one last shown.
 */
#include "game/template/TemplateLevelText.h"

#include "game/template/LevelManager.h"

void TemplateLevelText::DescribeFields(engine::TypeBuilder<TemplateLevelText>& t)
{
    t.Field("m_Text", &TemplateLevelText::m_Text);
    t.Field("m_Prefix", &TemplateLevelText::m_Prefix);
}
VARNOCK_REGISTER_COMPONENT(TemplateLevelText, "TemplateLevelText");

void TemplateLevelText::Awake()
{
    if (!m_Text)
        m_Text = GetComponent<engine::Text>();
}

void TemplateLevelText::Update()
{
    const LevelManager* levels = LevelManager::Instance();
    engine::Text* text = m_Text.Get();
    // m_Shown starts at -1, so index 0 still counts as a change and gives "LEVEL 1".
    if (!levels || !text || levels->m_LevelIndex == m_Shown)
        return;
    m_Shown = levels->m_LevelIndex;
    text->SetText(m_Prefix + std::to_string(m_Shown + 1));
}
