/*
 * Turns pointer input sampled per physics step into text, and plays such text back as events. The
 * recorder appends a sample each step while recording and, on the stopping press, serialises the
 * whole list and hands it to its listeners. The reader fetches text by name through one
 * process-wide source, parses it in Awake and then consumes one record per step. The source must
 * therefore be installed before a reader awakes.
 */
#include "game/devtools/MouseInputRecorder.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <string_view>

namespace varnock::devtools
{
void MouseInputRecorder::DescribeFields(engine::TypeBuilder<MouseInputRecorder>& t)
{
    t.Field("m_Record", &MouseInputRecorder::m_Record);
}
VARNOCK_REGISTER_COMPONENT(MouseInputRecorder, "MouseInputRecorder");

void MouseInputRecorder::FixedUpdate()
{
    const bool keyDown = engine::Input::GetKeyDown(m_KeyToRecord);
    if (!m_Record)
    {
        if (keyDown)
        {
            m_Record = true;
            m_KeyDownFrameFlag = true;
        }
        return;
    }
    // The index is the list's size before the push, so it equals the record's position. Sampling
    // comes before the key check, so the step that sees the stopping press is recorded too, while
    // the step that starts a recording is not.
    m_CurrentFrame = CaptureFrameRecord(static_cast<int>(m_ListFrameRecorded.size()));
    m_ListFrameRecorded.push_back(m_CurrentFrame);
    if (!keyDown)
    {
        // A step without the press ends the starting press; from here on the next one stops the
        // recording.
        m_KeyDownFrameFlag = false;
        return;
    }
    if (m_KeyDownFrameFlag)
        return; // the press that started this recording, seen again in a later step of its frame
    MouseDataSave save;
    save.m_MouseRecord = m_ListFrameRecorded;
    m_LastRecording = MouseDataSaveToText(save);
    m_Record = false;
    onRecorded.Invoke(m_LastRecording);
}

namespace
{
MouseInputRecordsReader::TextSource& Source()
{
    // Built on first use, so it can be set or read during static initialisation of other files.
    static MouseInputRecordsReader::TextSource source;
    return source;
}
} // namespace

void MouseInputRecordsReader::SetTextSource(TextSource source)
{
    Source() = std::move(source);
}

std::string MouseInputRecordsReader::ResourceFile(const std::string& contentFolder, const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return {};
    // Every step of the name must be a plain folder or file name.
    for (std::size_t from = 0; from <= name.size();)
    {
        const std::size_t end = std::min(name.find('/', from), name.size());
        const std::string_view step(name.data() + from, end - from);
        if (step.empty() || step == "." || step == "..")
            return {};
        from = end + 1;
    }
    return contentFolder + "/resources/" + name + ".txt";
}

void MouseInputRecordsReader::UseContentFolder(const std::string& contentFolder)
{
    // The folder is captured by value because the stored lookup outlives this call.
    SetTextSource([contentFolder](const std::string& name, std::string& text) {
        const std::string file = ResourceFile(contentFolder, name);
        if (file.empty())
            return false;
        std::string reason;
        return engine::DurableFile::Read(file, 16u * 1024u * 1024u, text, reason) ==
               engine::DurableFile::ReadResult::Read;
    });
}

void MouseInputRecordsReader::DescribeFields(engine::TypeBuilder<MouseInputRecordsReader>& t)
{
    t.Field("m_ResourcesFilePath", &MouseInputRecordsReader::m_ResourcesFilePath);
    t.Field("m_InputRecordsName", &MouseInputRecordsReader::m_InputRecordsName);
    t.Field("m_StartOnGameStart", &MouseInputRecordsReader::m_StartOnGameStart);
}
VARNOCK_REGISTER_COMPONENT(MouseInputRecordsReader, "MouseInputRecordsReader");

void MouseInputRecordsReader::Awake()
{
    m_ListRecords.clear();
    m_Index = 0;
    m_Play = false;
    // Joined without a separator, so the path brings its own slash: "Records/" and "Level1".
    const std::string name = m_ResourcesFilePath + m_InputRecordsName;
    std::string text;
    // Calling an empty std::function would throw, hence the first test.
    if (!Source() || !Source()(name, text) || text.empty())
    {
        engine::Log::Error("Input Record doesn't exist", this);
        return;
    }
    MouseDataSave save;
    std::string error;
    if (!MouseDataSaveFromText(text, save, error))
    {
        // A text that parses but holds no records would replay empty records every step: it is
        // as missing as no text at all.
        engine::Log::Error("Input Record doesn't exist", this);
        engine::Log::Error(name + ": " + error, this);
        return;
    }
    m_ListRecords = std::move(save.m_MouseRecord);
    m_Play = m_StartOnGameStart;
}

void MouseInputRecordsReader::FixedUpdate()
{
    if (!m_Play || m_Index < 0 || m_Index >= static_cast<int>(m_ListRecords.size()))
        return;
    m_CurrentRecord = m_ListRecords[static_cast<size_t>(m_Index)];
    const engine::Vector3 p = m_CurrentRecord.m_MousePosition;
    if (m_CurrentRecord.m_Hold)
        m_OnHold.Invoke(p);
    else if (m_CurrentRecord.m_Enter)
        m_OnEnter.Invoke(p);
    else if (m_CurrentRecord.m_Exit)
        m_OnExit.Invoke(p);
    // Advances even when no flag was set, so an idle record still takes its step and later ones
    // keep their timing.
    ++m_Index;
}
} // namespace varnock::devtools
