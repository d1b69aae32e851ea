#pragma once
// MouseInputRecorder: records the primary pointer once per physics step between two presses of
// its key, and turns the recording into the pointer record's JSON (MouseRecord.h).
//
// The press that starts a recording does not also stop it (the key is still seen down in the
// steps of that frame); the next press stops it. The list is kept between recordings, so a second
// recording goes on from the first, its indices counting on. The JSON goes to LastRecording() and
// to onRecorded; where it is stored is the host's business.
//
// MouseInputRecordsReader: replays such a record, one record per physics step, as exactly one of
// hold, enter or exit (in that order of preference) with the recorded position.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Events.h"
#include "engine/platform/Input.h"
#include "game/devtools/MouseRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace varnock::devtools
{
class MouseInputRecorder : public engine::Component
{
    VARNOCK_FIELDS(MouseInputRecorder);

public:
    engine::KeyCode m_KeyToRecord = engine::KeyCode::R;
    bool m_Record = false;
    std::vector<FrameMouseRecord> m_ListFrameRecorded;
    FrameMouseRecord m_CurrentFrame;
    bool m_KeyDownFrameFlag = false;

    engine::Event<const std::string&> onRecorded; // the JSON of a finished recording

    void FixedUpdate() override;
    const std::string& LastRecording() const { return m_LastRecording; }

private:
    std::string m_LastRecording;
};

class MouseInputRecordsReader : public engine::Component
{
    VARNOCK_FIELDS(MouseInputRecordsReader);

public:
    std::string m_ResourcesFilePath;
    std::string m_InputRecordsName;
    bool m_StartOnGameStart = true;
    std::vector<FrameMouseRecord> m_ListRecords;
    FrameMouseRecord m_CurrentRecord;
    engine::Event<engine::Vector3> m_OnEnter;
    engine::Event<engine::Vector3> m_OnHold;
    engine::Event<engine::Vector3> m_OnExit;
    int m_Index = 0;
    bool m_Play = false;

    const FrameMouseRecord& CurrentRecord() const { return m_CurrentRecord; }

    void Awake() override;
    void FixedUpdate() override;

    // Where the text resources come from: the host installs a lookup by name (false: none).
    using TextSource = std::function<bool(const std::string& name, std::string& text)>;
    static void SetTextSource(TextSource source);
    // The game's source: resource "Records/Level1" is the file resources/Records/Level1.txt of the
    // content folder (at most 16 MB). A name that is absolute, steps up (".."), holds a backslash
    // or a NUL byte, or is empty, finds nothing: a record never comes from outside that folder.
    static void UseContentFolder(const std::string& contentFolder);
    // The file `name` stands for under `contentFolder`, or empty for a refused name.
    static std::string ResourceFile(const std::string& contentFolder, const std::string& name);
};
} // namespace varnock::devtools
