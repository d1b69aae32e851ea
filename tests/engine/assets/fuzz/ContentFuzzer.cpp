// libFuzzer target for the content loader. An input is one or more content files:
//
//     === prefabs/A.json
//     {"root": ...}
//     === assets/B.json
//     {"type": ...}
//
// (an input without a "=== " line is one prefab). Whatever the input, loading must report faults or
// succeed, never crash, hang or touch memory it should not; content that loads is then
// instantiated, built as a scene and cloned, so those paths see every shape that passes the checks.
#include "../TestTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace
{
std::vector<engine::ContentFile> SplitFiles(std::string_view input)
{
    std::vector<engine::ContentFile> files;
    constexpr std::string_view kMarker = "=== ";
    if (input.substr(0, kMarker.size()) != kMarker)
    {
        files.push_back({"prefabs/Fuzz.json", std::string(input)});
        return files;
    }
    std::size_t at = 0;
    while (at < input.size() && files.size() < 64)
    {
        std::size_t lineEnd = input.find('\n', at);
        if (lineEnd == std::string_view::npos)
            lineEnd = input.size();
        std::string path(input.substr(at + kMarker.size(), lineEnd - at - kMarker.size()));
        std::size_t next = input.find("\n=== ", lineEnd);
        std::size_t textEnd = next == std::string_view::npos ? input.size() : next;
        std::size_t textStart = lineEnd < input.size() ? lineEnd + 1 : input.size();
        files.push_back({path, std::string(input.substr(textStart, textEnd > textStart ? textEnd - textStart : 0))});
        at = next == std::string_view::npos ? input.size() : next + 1;
    }
    return files;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    engine::LogCapture quiet; // instantiation may log; keep the fuzzer's output readable
    std::string_view input(reinterpret_cast<const char*>(data), size);
    engine::AssetDatabase db;
    engine::ContentFaults faults = db.LoadFiles(SplitFiles(input));
    for (const engine::ContentFault& f : faults)
        if (f.file.empty() || f.problem.empty())
            __builtin_trap(); // every fault says where and what
    if (!faults.empty())
        return 0;
    engine::Scene scene("Fuzz");
    engine::Scene::SetActive(&scene);
    for (const std::string& name : db.PrefabNames())
        db.Instantiate(name);
    for (const std::string& name : db.SceneNames())
        if (!db.BuildScene(name, scene).empty())
            __builtin_trap(); // a scene that passed the load's checks builds
    for (const std::string& name : db.AssetNames())
        (void)db.FindAsset(name)->Clone();
    engine::Scene::SetActive(nullptr);
    engine::Layers::ResetNames();
    return 0;
}
