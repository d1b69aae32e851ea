#pragma once
// The pointer record: one FrameMouseRecord per step, a MouseDataSave holding them in order, and
// its JSON text — {"m_MouseRecord":[{"m_FrameTime":0,"m_MousePosition":{"x":…,"y":…,"z":0},
// "m_Enter":…,"m_Hold":…,"m_Exit":…},…]}.
//
// Capture reads the primary pointer from engine::Input as the frame will see it; Apply writes a
// record back into engine::Input (after Input::BeginFrame) so that the frame sees the same
// press, hold, release and position again.

#include "engine/json/Json.h"
#include "engine/math/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace varnock::devtools
{
struct FrameMouseRecord
{
    float m_FrameTime = 0.0f; // the record's index in its recording, as a float
    engine::Vector3 m_MousePosition{0.0f};
    bool m_Enter = false; // the primary button went down during this step
    bool m_Hold = false;  // the primary button is held (also in the step it went down)
    bool m_Exit = false;  // the primary button went up during this step

    bool operator==(const FrameMouseRecord&) const = default;
};

struct MouseDataSave
{
    std::vector<FrameMouseRecord> m_MouseRecord;
};

// The primary pointer as engine::Input holds it now, numbered `index`.
FrameMouseRecord CaptureFrameRecord(int index);

// Writes `record` into engine::Input; call after Input::BeginFrame. `next` (the following record,
// if any) settles the one thing a record leaves open: after a press and a release in the same
// step, whether the pointer is still held (released then pressed again) or not (a tap).
void ApplyFrameRecord(const FrameMouseRecord& record, const FrameMouseRecord* next);

engine::Json MouseDataSaveToJson(const MouseDataSave& save);
std::string MouseDataSaveToText(const MouseDataSave& save);

// Reads a MouseDataSave from JSON. False with `error` naming where ("m_MouseRecord[3].m_Hold: not
// a boolean") for anything but the format above; a value without "m_MouseRecord" is refused too,
// since an empty replay of it would look like a working one.
bool MouseDataSaveFromJson(const engine::Json& json, MouseDataSave& out, std::string& error);
bool MouseDataSaveFromText(std::string_view text, MouseDataSave& out, std::string& error);
} // namespace varnock::devtools
