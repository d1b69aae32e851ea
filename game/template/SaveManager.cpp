#include "game/template/SaveManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

void SaveManager::DescribeFields(engine::TypeBuilder<SaveManager>& t)
{
    t.Field("m_SavePath", &SaveManager::m_SavePath);
}
VARNOCK_REGISTER_COMPONENT(SaveManager, "SaveManager");

void SaveManager::Awake()
{
    // 1. One manager per file.
    if (s_Instance.Get() && s_Instance.Get() != this)
    {
        engine::Log::Error("An instance of SaveManager already exist", this);
        m_Inert = true;
        return;
    }
    s_Instance = this;
    std::string error;
    if (!JoinSavePath(engine::DataFolder::Path(), m_SavePath, m_CompleteSavePath, error))
        engine::Log::Error("SaveManager \"" + GetObjectName() + "\": " + error, this);
    Load();
}

bool SaveManager::JoinSavePath(const std::string& folder, const std::string& savePath, std::string& out,
                               std::string& error)
{
    // The authored form begins with a separator ("/save.json"): one is allowed, and then a plain
    // file name. Anything with a further separator, a parent step or an odd byte is refused rather
    // than normalised, so no spelling of a path can reach outside the folder.
    std::string name = savePath;
    if (!name.empty() && name.front() == '/')
        name.erase(0, 1);
    const char* problem = nullptr;
    if (name.empty())
        problem = "no file name";
    else if (name == "." || name == "..")
        problem = "not a file name";
    else if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        problem = "a path, not one file name in the data folder";
    else if (name.find('\0') != std::string::npos)
        problem = "a NUL byte in the name";
    else if (name.size() > 255)
        problem = "a name longer than 255 bytes";
    if (problem)
    {
        out = folder + "/" + c_DefaultSaveName;
        error = "the save path \"" + engine::PrintableText(savePath) + "\" is refused (" + problem + "); saving to " +
                out + " instead";
        return false;
    }
    out = folder + "/" + name;
    return true;
}

void SaveManager::Load()
{
    if (m_Inert)
        return; // the registered manager owns the file
    m_ReadOnlyReason.clear();
    m_Save = SaveDatas{};
    std::string reason;
    if (!engine::DurableFile::RemoveTemporary(m_CompleteSavePath, reason))
        engine::Log::Warning("SaveManager: could not remove the leftover " + m_CompleteSavePath + ".tmp (" + reason +
                                 "); the next save tries again",
                             this);

    // 2. No file: level 0, saved. A file: read and checked.
    std::string text;
    switch (engine::DurableFile::Read(m_CompleteSavePath, c_MaxFileSize, text, reason))
    {
    case engine::DurableFile::ReadResult::Missing:
        Save();
        return;
    case engine::DurableFile::ReadResult::Unreadable:
        // Nothing is known about what it holds: it may be the player's progress.
        m_ReadOnlyReason = "it could not be read at start (" + reason + ")";
        engine::Log::Error("Save file " + m_CompleteSavePath + " could not be read (" + reason +
                               "); starting from level index 0 and leaving the file untouched this session",
                           this);
        return;
    case engine::DurableFile::ReadResult::Bad:
        StartFromDefault(reason);
        return;
    case engine::DurableFile::ReadResult::Read:
        break;
    }
    SaveDatas read;
    if (!SaveDatas::FromJson(text, read, reason))
    {
        StartFromDefault(reason);
        return;
    }
    m_Save = read;
}

void SaveManager::StartFromDefault(const std::string& problem)
{
    // The bad file is kept beside, never overwritten: a player or a developer can still look.
    std::string aside, error;
    if (engine::DurableFile::MoveAside(m_CompleteSavePath, aside, error))
    {
        engine::Log::Error("Save file " + m_CompleteSavePath + " is not a save (" + problem + "); moved it to " +
                               aside + " and started from level index 0",
                           this);
        Save();
        return;
    }
    m_ReadOnlyReason = "it is not a save and could not be moved aside";
    engine::Log::Error("Save file " + m_CompleteSavePath + " is not a save (" + problem +
                           ") and could not be moved aside (" + error +
                           "); starting from level index 0 and leaving the file untouched this session",
                       this);
}

bool SaveManager::Save()
{
    if (m_Inert)
    {
        engine::Log::Error("SaveManager \"" + GetObjectName() +
                               "\" is a second instance and saves nothing; use SaveManager::Instance()",
                           this);
        return false;
    }
    if (!m_ReadOnlyReason.empty())
    {
        engine::Log::Error("Could not save to " + m_CompleteSavePath + ": " + m_ReadOnlyReason +
                               ", so it is left untouched",
                           this);
        return false;
    }
    if (m_Save.m_LevelIndex < 0 || m_Save.m_LevelIndex > SaveDatas::kMaxLevelIndex)
    {
        // Written, it would be refused at the next start and the player sent back to level 0.
        engine::Log::Error("Could not save to " + m_CompleteSavePath + ": level index " +
                               std::to_string(m_Save.m_LevelIndex) + " is outside 0 to " +
                               std::to_string(SaveDatas::kMaxLevelIndex) + "; the file keeps its previous content",
                           this);
        return false;
    }
    // 3. The file replaced durably.
    std::string error, warning;
    if (!engine::DurableFile::Write(m_CompleteSavePath, m_Save.ToJson(), error, warning))
    {
        engine::Log::Error("Could not save to " + m_CompleteSavePath + ": " + error +
                               "; the file keeps its previous content",
                           this);
        return false;
    }
    if (!warning.empty())
        engine::Log::Warning("Saved to " + m_CompleteSavePath + ", but " + warning, this);
    return true;
}
