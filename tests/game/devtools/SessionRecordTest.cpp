// The pointer record's JSON, a session record's checks, and a headless session recorded and
// replayed to the same report.
#include "engine/core/Core.h"
#include "engine/log/Log.h"
#include "engine/platform/Input.h"
#include "game/devtools/MouseInputRecorder.h"
#include "game/devtools/SessionReplay.h"

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace
{
using namespace varnock::devtools;

// Pins the exact text: keys come out in alphabetical order, not in the order of the initializers,
// and whole floats keep their ".0". The braces fill frame time, position, enter, hold and exit, so
// {0, ..., true, true, false} is a press that is held and not released.
TEST(MouseRecordTest, WritesTheRecordFormatKeyForKey)
{
    MouseDataSave save;
    save.m_MouseRecord.push_back({0.0f, engine::Vector3(12.5f, 40.0f, 0.0f), true, true, false});
    save.m_MouseRecord.push_back({1.0f, engine::Vector3(13.0f, 41.0f, 0.0f), false, false, true});
    EXPECT_EQ(
        MouseDataSaveToText(save),
        "{\"m_MouseRecord\":[{\"m_Enter\":true,\"m_Exit\":false,\"m_FrameTime\":0.0,\"m_Hold\":true,"
        "\"m_MousePosition\":{\"x\":12.5,\"y\":40.0,\"z\":0.0}},{\"m_Enter\":false,\"m_Exit\":true,"
        "\"m_FrameTime\":1.0,\"m_Hold\":false,\"m_MousePosition\":{\"x\":13.0,\"y\":41.0,\"z\":0.0}}]}");
    MouseDataSave back;
    std::string error;
    ASSERT_TRUE(MouseDataSaveFromText(MouseDataSaveToText(save), back, error)) << error;
    // Exact equality works here because values such as 12.5 survive the trip through text
    // unchanged.
    EXPECT_EQ(back.m_MouseRecord, save.m_MouseRecord);
}

// Each case breaks one thing in an otherwise readable text, and the whole message must match,
// including the index and the path of the bad field.
TEST(MouseRecordTest, RefusesBadRecordsNamingWhere)
{
    // A valid record, placed before a bad element so that the error has to name index 1 and not 0.
    const std::string good =
        R"({"m_FrameTime":0,"m_MousePosition":{"x":1,"y":2,"z":0},"m_Enter":false,"m_Hold":true,"m_Exit":false})";
    // The 1e300 case is a valid JSON number but lies far beyond the largest float (about 3.4e38),
    // so it has to be refused by range and not by type.
    const struct
    {
        std::string text;
        std::string error;
    } cases[] = {
        {"{}", "no \"m_MouseRecord\""},
        {R"({"other":[]})", "no \"m_MouseRecord\""},
        {"[]", "the record is not a JSON object"},
        {R"({"m_MouseRecord":{}})", "m_MouseRecord: not an array"},
        {R"({"m_MouseRecord":[)" + good + ",3]}", "m_MouseRecord[1]: not an object"},
        {R"({"m_MouseRecord":[{"m_FrameTime":0,"m_MousePosition":{"x":1,"y":"2","z":0},"m_Enter":false,"m_Hold":true,"m_Exit":false}]})",
         "m_MouseRecord[0].m_MousePosition.y: not a number"},
        {R"({"m_MouseRecord":[{"m_FrameTime":0,"m_MousePosition":{"x":1,"y":2,"z":0},"m_Enter":0,"m_Hold":true,"m_Exit":false}]})",
         "m_MouseRecord[0].m_Enter: not a boolean"},
        {R"({"m_MouseRecord":[{"m_FrameTime":0,"m_MousePosition":[1,2,0],"m_Enter":false,"m_Hold":true,"m_Exit":false}]})",
         "m_MouseRecord[0].m_MousePosition: not an object"},
        {R"({"m_MouseRecord":[{"m_FrameTime":0,"m_MousePosition":{"x":1,"y":2,"z":0},"m_Enter":false,"m_Hold":true}]})",
         "m_MouseRecord[0]: no \"m_Exit\""},
        {R"({"m_MouseRecord":[{"m_FrameTime":1e300,"m_MousePosition":{"x":1,"y":2,"z":0},"m_Enter":false,"m_Hold":true,"m_Exit":false}]})",
         "m_MouseRecord[0].m_FrameTime: out of range"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        MouseDataSave out;
        std::string error;
        EXPECT_FALSE(MouseDataSaveFromText(c.text, out, error));
        EXPECT_EQ(error, c.error);
        // A failed read hands over nothing, not even the valid first record of the case that fails
        // at index 1.
        EXPECT_TRUE(out.m_MouseRecord.empty());
    }
    MouseDataSave out;
    std::string error;
    // The array is cut off after one good record, so this is a syntax error, reported by its
    // position in the text instead of by a field path. Only that part of the message is checked.
    EXPECT_FALSE(MouseDataSaveFromText(R"({"m_MouseRecord":[)" + good, out, error));
    EXPECT_NE(error.find("line 1, column"), std::string::npos) << error;
}

// Each record written back into Input shows the frame the same press, hold and release.
TEST(MouseRecordTest, ApplyingACaptureGivesTheSameCapture)
{
    // Records 3 and 6 carry the same three flags but mean different things. Record 3 is a release
    // and a new press, since record 4 still holds; record 6 is a press released within its frame,
    // since record 7 holds nothing. The flags alone can't tell them apart.
    const FrameMouseRecord frames[] = {
        {0, engine::Vector3(5, 5, 0), false, false, false},
        {1, engine::Vector3(10, 20, 0), true, true, false},
        {2, engine::Vector3(30, 20, 0), false, true, false},
        {3, engine::Vector3(30, 20, 0), true, true, true},
        {4, engine::Vector3(31, 21, 0), false, true, false},
        {5, engine::Vector3(31, 21, 0), false, false, true},
        {6, engine::Vector3(40, 40, 0), true, true, true},
        {7, engine::Vector3(40, 40, 0), false, false, false},
    };
    // Input is global state, so it is reset before and after to keep held buttons from leaking
    // between tests.
    engine::Input::Reset();
    for (size_t i = 0; i < std::size(frames); ++i)
    {
        SCOPED_TRACE(i);
        engine::Input::BeginFrame();
        // The following record settles whether the pointer ends this frame down or up; the last
        // one has no follower and gets null.
        ApplyFrameRecord(frames[i], i + 1 < std::size(frames) ? &frames[i + 1] : nullptr);
        EXPECT_EQ(CaptureFrameRecord(static_cast<int>(i)), frames[i]);
    }
    engine::Input::Reset();
}

// One frame with the key pressed (or not) and the pointer at `x` held, then `steps` physics steps.
void Step(MouseInputRecorder& recorder, bool keyPressed, float x, int steps = 1)
{
    engine::Input::BeginFrame();
    // The key's state is set every frame, but only a change from up to down is a new press: two
    // calls in a row with true make one press.
    engine::Input::SetKey(engine::KeyCode::R, keyPressed);
    engine::Input::PointerMove(engine::Vector2(x, 10.0f));
    // With several steps, all of them run in the same frame and see the same key press, as when
    // physics catches up after a slow frame.
    for (int i = 0; i < steps; ++i)
        recorder.FixedUpdate();
}

// One key both starts and stops the recorder, so a press that starts it must not also stop it in a
// later step of the same frame. The test drives such a frame, then a held key, a release and a
// second press.
TEST(MouseInputRecorderTest, TheStartingPressDoesNotStopTheRecordingTheNextOneDoes)
{
    engine::Input::Reset();
    engine::Scene scene("Recorder");
    auto* recorder = scene.CreateGameObject("Recorder")->AddComponent<MouseInputRecorder>();
    int recorded = 0;
    recorder->onRecorded.Add([&recorded](const std::string&) { ++recorded; });
    Step(*recorder, false, 1.0f);
    EXPECT_FALSE(recorder->m_Record);
    Step(*recorder, true, 2.0f, 3); // the press, seen by the three steps of its frame
    EXPECT_TRUE(recorder->m_Record);
    EXPECT_TRUE(recorder->m_KeyDownFrameFlag);
    Step(*recorder, true, 3.0f); // still held: no new press
    Step(*recorder, false, 4.0f);
    Step(*recorder, false, 5.0f);
    EXPECT_EQ(recorded, 0);
    Step(*recorder, true, 6.0f); // the next press stops it
    EXPECT_FALSE(recorder->m_Record);
    ASSERT_EQ(recorded, 1);
    MouseDataSave save;
    std::string error;
    ASSERT_TRUE(MouseDataSaveFromText(recorder->LastRecording(), save, error)) << error;
    // One record per step from the one after the starting press to the stopping one.
    ASSERT_EQ(save.m_MouseRecord.size(), 6u);
    // The first step of the starting frame only switches recording on; its other two steps record
    // x = 2 twice. The steps at 3, 4 and 5 follow, and the stopping step still records its 6.
    const float xs[] = {2, 2, 3, 4, 5, 6};
    for (size_t i = 0; i < save.m_MouseRecord.size(); ++i)
    {
        // Frame times count recorded steps, not seconds, so each equals its index.
        EXPECT_EQ(save.m_MouseRecord[i].m_FrameTime, static_cast<float>(i));
        EXPECT_EQ(save.m_MouseRecord[i].m_MousePosition.x, xs[i]);
    }
    // A second recording goes on from the first.
    Step(*recorder, false, 7.0f);
    Step(*recorder, true, 8.0f);
    Step(*recorder, false, 9.0f);
    Step(*recorder, true, 10.0f);
    ASSERT_TRUE(MouseDataSaveFromText(recorder->LastRecording(), save, error)) << error;
    // The starting press at 8 adds no record, while the steps at 9 and 10 add two: 6 + 2 = 8
    // records, the last with frame time 7.
    ASSERT_EQ(save.m_MouseRecord.size(), 8u);
    EXPECT_EQ(save.m_MouseRecord.back().m_FrameTime, 7.0f);
    engine::Input::Reset();
}

// Builds a reader over a text given by the test. The text source is static and shared by all
// readers, so it is replaced for each reader and cleared after each test.
class ReaderTest : public ::testing::Test
{
protected:
    void TearDown() override { MouseInputRecordsReader::SetTextSource({}); }

    MouseInputRecordsReader* Reader(const std::string& text)
    {
        // The lambda keeps its own copy of the text, because the source stays installed after this
        // call returns. It succeeds only for the folder and name joined together.
        MouseInputRecordsReader::SetTextSource(
            [text](const std::string& name, std::string& out)
            {
                out = text;
                return name == "Records/Level1";
            });
        engine::GameObject* object = m_Scene.CreateGameObject("Reader");
        // The object is inactive while the component is added and its fields are set, so the
        // reader looks for its text on activation, when the path is complete.
        object->SetActive(false);
        auto* reader = object->AddComponent<MouseInputRecordsReader>();
        reader->m_ResourcesFilePath = "Records/";
        reader->m_InputRecordsName = "Level1";
        object->SetActive(true);
        return reader;
    }
    engine::Scene m_Scene{"Reader"};
};

// At most one event is raised per step: record 0 has enter and hold and raises hold, record 2 has
// enter and exit and raises enter. Record 4 has no flag and raises nothing, yet still uses up a
// step.
TEST_F(ReaderTest, RaisesHoldOverEnterOverExitOncePerStep)
{
    MouseDataSave save;
    save.m_MouseRecord = {{0, engine::Vector3(1, 0, 0), true, true, false},
                          {1, engine::Vector3(2, 0, 0), false, true, false},
                          {2, engine::Vector3(3, 0, 0), true, false, true},
                          {3, engine::Vector3(4, 0, 0), false, false, true},
                          {4, engine::Vector3(5, 0, 0), false, false, false}};
    MouseInputRecordsReader* reader = Reader(MouseDataSaveToText(save));
    ASSERT_TRUE(reader->m_Play);
    std::string events;
    reader->m_OnEnter.Add([&](engine::Vector3 p) { events += "enter" + std::to_string(int(p.x)) + " "; });
    reader->m_OnHold.Add([&](engine::Vector3 p) { events += "hold" + std::to_string(int(p.x)) + " "; });
    reader->m_OnExit.Add([&](engine::Vector3 p) { events += "exit" + std::to_string(int(p.x)) + " "; });
    // Eight steps for five records: the three extra ones raise nothing and leave the index one
    // past the end, where the current record is still the last one.
    for (int i = 0; i < 8; ++i)
        reader->FixedUpdate();
    EXPECT_EQ(events, "hold1 hold2 enter3 exit4 ");
    EXPECT_EQ(reader->m_Index, 5);
    EXPECT_EQ(reader->CurrentRecord().m_MousePosition.x, 5.0f);
}

TEST_F(ReaderTest, ATextWithoutRecordsIsRefusedLikeAMissingOne)
{
    for (const std::string text : {"", "{}", "{\"m_MouseRecord\":3}", "not json"})
    {
        SCOPED_TRACE(text);
        // Captured before the reader is built, since the error is logged during activation. A new
        // capture per text keeps an earlier error from satisfying this check.
        engine::LogCapture log;
        MouseInputRecordsReader* reader = Reader(text);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Input Record doesn't exist"));
        EXPECT_FALSE(reader->m_Play);
        EXPECT_TRUE(reader->m_ListRecords.empty());
        // A step on a refused reader must not advance or touch the empty list.
        reader->FixedUpdate();
        EXPECT_EQ(reader->m_Index, 0);
    }
}

// Gives each test a folder named after it, cleared first in case an earlier run was cut short.
// Recording and replay get separate data folders, so that the replay doesn't start from data the
// recording saved.
class SessionReplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = std::filesystem::temp_directory_path() /
                   ("varnock-replaytest-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder / "record");
        std::filesystem::create_directories(m_Folder / "replay");
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }
    std::filesystem::path m_Folder;
};

TEST_F(SessionReplayTest, AReplayOfABotSessionReportsTheSameLevels)
{
    GameSimOptions options;
    options.contentFolder = VARNOCK_SOURCE_DIR "/content";
    options.dataFolder = (m_Folder / "record").string();
    options.bot = BotKind::Skilled;
    options.levels = 2;
    options.seed = 7;
    options.levelTimeLimit = 240.0f;
    SessionRecord record;
    const GameSimResult recorded = RecordGameSim(options, record);
    ASSERT_TRUE(recorded.error.empty()) << recorded.error;
    ASSERT_EQ(recorded.levels.size(), 2u);
    // One pointer record per simulated frame; a replay needs this to stay in step with the
    // recording.
    EXPECT_EQ(record.input.m_MouseRecord.size(), static_cast<size_t>(recorded.timing.frames));

    // Through the file, as `varnock replay` reads it.
    const std::string file = (m_Folder / "session.json").string();
    std::string error;
    ASSERT_TRUE(WriteSessionRecordFile(file, record, error)) << error;
    SessionRecord read;
    ASSERT_TRUE(ReadSessionRecordFile(file, read, error)) << error;

    // Filled in by the replay with the options it ran with, so the comparison below also covers
    // what the report shows of them.
    GameSimOptions ran;
    const GameSimResult replayed =
        ReplaySession(read, options.contentFolder, (m_Folder / "replay").string(), ran);
    ASSERT_TRUE(replayed.error.empty()) << replayed.error;
    EXPECT_EQ(GameSimReportJson(ran, replayed, nullptr), GameSimReportJson(options, recorded, nullptr));
}

TEST_F(SessionReplayTest, RefusesOtherContent)
{
    SessionRecord record;
    record.content = "fnv1a64:0000000000000000";
    GameSimOptions ran;
    const GameSimResult result =
        ReplaySession(record, VARNOCK_SOURCE_DIR "/content", (m_Folder / "replay").string(), ran);
    EXPECT_NE(result.error.find("recorded on other content (fnv1a64:0000000000000000)"), std::string::npos)
        << result.error;
    // The content check comes before the game runs, so not a single frame is simulated.
    EXPECT_EQ(result.timing.frames, 0);
}

// The undamaged text has to read back first; otherwise the cases below could fail for a reason
// other than their own damage.
TEST(SessionRecordTest, RefusesDamagedSessionsNamingWhere)
{
    SessionRecord record;
    record.content = "fnv1a64:0123456789abcdef";
    record.input.m_MouseRecord.push_back({0, engine::Vector3(1, 2, 0), true, true, false});
    record.input.m_MouseRecord.push_back({1, engine::Vector3(1, 2, 0), false, false, true});
    const std::string text = SessionRecordToText(record);
    SessionRecord out;
    std::string error;
    ASSERT_TRUE(SessionRecordFromText(text, out, error)) << error;
    EXPECT_EQ(out.input.m_MouseRecord, record.input.m_MouseRecord);
    EXPECT_EQ(out.frameTime, record.frameTime);

    // Replaces only the first match. A pattern that isn't found fails the test, so a case can't go
    // on unnoticed with undamaged text when the format changes.
    auto with = [&](const std::string& from, const std::string& to)
    {
        std::string t = text;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // The frame time is searched for as 0.01666666753590107, which is 1/60 as a float written with
    // double precision. In the last case "m_FrameTime":1.0 matches the second record, since the
    // first has 0.0; its new value 7 no longer equals its index 1 and is refused.
    const struct
    {
        std::string text;
        std::string error;
    } cases[] = {
        {text.substr(0, text.size() / 2), "line 1, column"},
        {with(",\"session\"", ",\"other\""), "no \"session\""},
        {with("\"seed\":1", "\"seed\":-1"), "session.seed: not a whole number from 0 to 4294967295"},
        {with("\"seed\":1", "\"seed\":1.5"), "session.seed: not a whole number"},
        {with("\"screenWidth\":540", "\"screenWidth\":0"),
         "session.screenWidth: not a whole number from 1 to 16384"},
        {with("\"frameTime\":0.01666666753590107", "\"frameTime\":5"),
         "session.frameTime: not a number from 0.001"},
        {with("\"player\":\"human\"", "\"player\":3"), "session.player: not a string"},
        {with("\"m_FrameTime\":1.0", "\"m_FrameTime\":7.0"), "m_MouseRecord[1].m_FrameTime: 7"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(SessionRecordFromText(c.text, out, error));
        // rfind from position 0 asks whether the message starts with the expected text, so a case
        // may give just the beginning.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}
} // namespace

// The game's text source: a record named "Records/Level1" is resources/Records/Level1.txt of the
// content folder, and no name reaches outside it.
namespace
{
TEST_F(ReaderTest, TheContentFolderHoldsTheRecordsAndNothingOutsideItIsRead)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path content = fs::temp_directory_path() / ("varnock-records-" + std::to_string(::getpid()));
    fs::remove_all(content);
    fs::create_directories(content / "resources/Records");
    MouseDataSave save;
    save.m_MouseRecord = {{0, engine::Vector3(7, 8, 0), true, true, false}};
    std::ofstream(content / "resources/Records/Level1.txt") << MouseDataSaveToText(save);
    // A readable record right above resources, exactly where "../secret" and
    // "Records/../../secret" would lead, so a refusal can't be put down to a file that isn't
    // there.
    std::ofstream(content / "secret.txt") << MouseDataSaveToText(save);

    // Replaces the text source with one that reads from this folder; the fixture's TearDown
    // removes it again.
    MouseInputRecordsReader::UseContentFolder(content.string());
    engine::GameObject* object = m_Scene.CreateGameObject("Reader");
    object->SetActive(false);
    auto* reader = object->AddComponent<MouseInputRecordsReader>();
    reader->m_ResourcesFilePath = "Records/";
    reader->m_InputRecordsName = "Level1";
    object->SetActive(true);
    ASSERT_EQ(reader->m_ListRecords.size(), 1u);
    EXPECT_TRUE(reader->m_Play);

    // Besides parent steps, absolute paths, doubled slashes and backslashes are refused as well.
    // The refusal is an empty path, decided from the name.
    for (const char* name : {"../secret", "Records/../../secret", "/etc/passwd", "Records//Level1", "", "a\\b"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(MouseInputRecordsReader::ResourceFile(content.string(), name), "");
    }
    EXPECT_EQ(MouseInputRecordsReader::ResourceFile(content.string(), "Records/Level1"),
              content.string() + "/resources/Records/Level1.txt");
    fs::remove_all(content);
}
} // namespace
