#pragma once
// SaveManager: the template's save file, the JSON of SaveDatas in the user data folder.
//
// On creation the first SaveManager registers itself as Instance; a second one logs "An instance
// of SaveManager already exist" and stays inert: it never reads or writes any file (two managers
// writing one file would undo each other's saves). The file is the data folder joined with
// m_SavePath, which names one file directly inside it: "/save.json" or "save.json". A path that
// would leave the folder or reach into another ("../x", "/etc/x", "a/../../x", "..", an empty
// name, a backslash or a NUL byte) is refused with a logged error and c_DefaultSaveName is used.
// Then Load().
//
// Load: no file → level index 0, saved at once. A file that reads and validates (SaveDatas) →
// its level index. A file that is not a save (bad JSON, wrong types, a negative or huge index, more
// than c_MaxFileSize bytes, a folder) → an error naming the file and what is wrong; the file is
// moved aside to "<file>.corrupt-N" (nothing the player had is overwritten) and the manager starts
// from level index 0, saved. A file that could not be read for a passing reason (a permission, an
// I/O error), or a bad one that cannot be moved aside, is left untouched: the manager starts from
// 0 and this session's saves fail with a logged error.
//
// Save writes the file durably (engine::DurableFile: a temporary file, flushed, renamed over the
// old one), so a crash mid-write leaves the previous save. Main thread only; file access is
// synchronous.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "game/template/SaveDatas.h"

#include <cstddef>
#include <string>

class SaveManager : public engine::Component
{
    VARNOCK_FIELDS(SaveManager);

public:
    static constexpr const char* c_DefaultSaveName = "save.json";
    static constexpr std::size_t c_MaxFileSize = 4096; // a save is about twenty bytes

    // The registered manager, or null.
    static SaveManager* Instance() { return s_Instance.Get(); }

    std::string m_SavePath = "/save.json"; // authored: a file name in the data folder
    SaveDatas m_Save;
    std::string m_CompleteSavePath; // empty on an inert second manager

    void Awake() override;
    bool ReceivesFrameCalls() const override { return false; }

    void Load();
    // False (logged) when the file could not be written, or this manager never writes it.
    bool Save();

    // True for a second manager, which touches no file.
    bool IsInert() const { return m_Inert; }

    // The data folder `folder` joined with `savePath` as described above; false with `error` when
    // `savePath` is not one file name inside it (`out` is then folder + "/" + c_DefaultSaveName).
    static bool JoinSavePath(const std::string& folder, const std::string& savePath, std::string& out,
                             std::string& error);

private:
    void StartFromDefault(const std::string& problem);

    static inline engine::Ref<SaveManager> s_Instance;
    bool m_Inert = false;
    std::string m_ReadOnlyReason; // set when the file on disk must not be written this session
};
