#pragma once
// A component that writes every hook it receives into a shared journal, so a test can assert the
// exact order in which the engine called things.

#include "engine/core/Core.h"

#include <string>
#include <vector>

struct Journal
{
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
    // The lines that start with `who.`
    std::vector<std::string> Of(const std::string& who) const
    {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(who + ".", 0) == 0)
                out.push_back(l.substr(who.size() + 1));
        return out;
    }
};

class Recorder : public engine::Component
{
public:
    Journal* journal = nullptr;
    std::string id;

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* what)
    {
        if (journal)
            journal->Add(id, what);
    }
};

// Adds a Recorder and names it before its object can wake it: journal and id are set by the
// factory arguments' constructor.
class NamedRecorder : public Recorder
{
public:
    NamedRecorder(Journal* j, std::string name)
    {
        journal = j;
        id = std::move(name);
    }
};
