#pragma once
// The subcommands of the varnock executable. Each returns the process exit code.

#include <string>

namespace varnock
{
struct SimOptions
{
    float seconds = 10.0f;
    unsigned randomState = 1;
    float frameTime = 1.0f / 60.0f;
};
int RunSim(const SimOptions& options);

struct CheckOptions
{
    std::string folder = "content";
};
int RunCheck(const CheckOptions& options);
} // namespace varnock
