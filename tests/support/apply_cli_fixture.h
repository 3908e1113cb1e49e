#pragma once
// A command-line test that runs `kumirona-cli apply IN OUT OP` on a picture of its own folder, with
// the settings in that folder too. The test target defines KUMIRONA_CLI.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "imagekit/ImageBlock.h"
#include "tests/support/cli_runner.h"
#include "tests/support/dib_builders.h"

class ApplyCliFixture : public ::testing::Test {
protected:
    // The exit status; stderr kept in err.
    int Apply(const std::string& op, std::string* err = nullptr)
    {
        const CliResult r = RunCli(KUMIRONA_CLI, dir_ / "s", {"apply", In().string(), Out().string(), op}, dir_.path());
        if (err) *err = r.err;
        return r.status;
    }
    std::filesystem::path In() const { return dir_ / "in.bmp"; }
    std::filesystem::path Out() const { return dir_ / "out.bmp"; }

    TempDir dir_;
    ImageBlock picture_;
};
