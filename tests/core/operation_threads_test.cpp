// Every declared operation, with each of its examples, on pictures large enough for ParallelRows
// to share the rows out: one thread on the plain loops, and eight threads on every vector path the
// machine has, must give the same bytes (or the same refusal), and every progress job gets exactly
// the steps it announced.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QGuiApplication>

#include "app/operation_list.h"
#include "services/settings_store.h"
#include "core/operation.h"
#include "base/simd.h"
#include "tests/core/core_support.h"

namespace {

// Counts the steps of each outermost job against the length it announced.
class JobCheck : public Progress {
public:
    // The depth is tested before it is raised, so only a Begin with no job open records its
    // maximum and resets the count. A nested Begin just deepens.
    void Begin(std::string_view, std::string_view, int maximum) override
    {
        if (depth_++ == 0) {
            maximum_ = maximum;
            steps_ = 0;
        }
    }
    void Step(int count) override
    {
        // Steps of nested jobs are left out because they count towards a different maximum.
        if (depth_ == 1) steps_ += count;
    }
    void End() override
    {
        // The depth is lowered first, so zero means the outermost job has just closed. A job
        // announced as 10 that got 9 steps is noted here.
        if (--depth_ == 0 && steps_ != maximum_)
            problems += "a job of " + std::to_string(maximum_) + " steps got " + std::to_string(steps_) + "; ";
        if (depth_ < 0) problems += "End without Begin; ";
    }
    // Call it after the run: an empty string means that each job was closed and had its exact
    // number of steps.
    std::string Finish() const { return depth_ != 0 ? problems + "a job was not ended" : problems; }
    std::string problems;

private:
    // Plain ints are enough because ParallelRows reports progress from the calling thread only.
    int depth_ = 0, maximum_ = 0, steps_ = 0;
};

struct Outcome {
    OperationResult result;
    ImageBlock picture;
    std::string progress;
};

Outcome RunWithThreads(const ParsedOperation& op, const ImageBlock& source, int threads, SimdLevel simd)
{
    // Both limits are named objects so that they last until the return; an unnamed temporary would
    // end before the operation ran.
    ThreadLimitScope limit(threads);
    SimdLimitScope vectors(simd);
    Outcome o;
    // The operation changes its picture in place, and the caller uses the same source for the
    // other runs.
    o.picture = CopyBlock(source);
    JobCheck jobs;
    o.result = RunOperation(op, o.picture, jobs);
    o.progress = jobs.Finish();
    return o;
}

// The operations that draw text need a QGuiApplication; the offscreen platform serves. It is made
// when the first operation runs and goes after the last test, so the font caches go with it.
class TextDrawing : public ::testing::Environment {
public:
    static void Ensure()
    {
        if (QGuiApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = new QGuiApplication(argc_, argv_);
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "kit_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline QGuiApplication* app_ = nullptr;
};
[[maybe_unused]] ::testing::Environment* const kTextDrawing = ::testing::AddGlobalTestEnvironment(new TextDrawing);

std::vector<std::string> OperationNames()
{
    std::vector<std::string> names;
    // gtest asks for these names while registering the tests, so AllOperations has to work before
    // a fixture has been set up.
    for (const Operation* op : AllOperations()) names.emplace_back(op->name);
    return names;
}

// Points the settings at a directory of the test's own, so that operations which read or store
// settings do not use the user's.
class EveryOperation : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { SetSettingsLocation(settings_.path().string()); }
    // TearDown runs before the fixture's members are destroyed, so the location is changed while
    // settings_ still exists.
    void TearDown() override { SetSettingsLocation(""); }

private:
    TempDir settings_;
};

TEST_P(EveryOperation, PlainLoopsOnOneThreadAndVectorsOnEightAgree)
{
    const Operation* op = FindOperation(GetParam());
    ASSERT_NE(op, nullptr);
    TextDrawing::Ensure();
    std::vector<std::string_view> examples = op->examples;
    if (examples.empty()) examples.push_back("");
    bool ranOnce = false, changedOnce = false;
    // Noise, where every pixel is an edge, and a smooth picture, where none is.
    std::vector<ImageBlock> sources;
    sources.push_back(MakeRaw(800, 600, 24, NoiseValue));
    sources.push_back(MakeRaw(800, 600, 8, NoiseValue));
    sources.push_back(MakeRaw(
        700, 500, 24, [](int x, int y) { return static_cast<std::uint32_t>((x / 3) << 16 | (y / 2) << 8 | 90); }));
    for (const ImageBlock& source : sources) {
        const int bits = source.BitCount();
        for (std::string_view example : examples) {
            const std::string text = std::string(op->name) + (example.empty() ? "" : ":" + std::string(example));
            ParsedOperation parsed;
            std::string error;
            ASSERT_TRUE(ParseOperation(text, parsed, error)) << error;
            const Outcome one = RunWithThreads(parsed, source, 1, SimdLevel::Scalar);
            const Outcome many = RunWithThreads(parsed, source, 8, MachineSimdLevel());
            const std::string where = text + " at " + std::to_string(bits) + " bits";
            // The narrower vectors of a machine that has wider ones.
            for (int level = 1; level < static_cast<int>(MachineSimdLevel()); ++level) {
                const Outcome narrower = RunWithThreads(parsed, source, 8, static_cast<SimdLevel>(level));
                EXPECT_EQ(one.result.ok, narrower.result.ok) << where;
                if (one.result.ok && narrower.result.ok) {
                    EXPECT_TRUE(SameBytes(one.picture, narrower.picture))
                        << where << " with " << SimdLevelName(static_cast<SimdLevel>(level));
                }
            }
            ASSERT_EQ(one.result.ok, many.result.ok) << where << ": " << one.result.reason << many.result.reason;
            EXPECT_EQ(one.result.reason, many.result.reason) << where;
            EXPECT_EQ(one.progress, "") << where;
            EXPECT_EQ(many.progress, "") << where;
            if (!AcceptsDepth(*op, bits)) {
                EXPECT_FALSE(one.result.ok) << where << " is declared not to run at this depth";
                EXPECT_EQ(one.result.reason, DepthRefusal(op->depths, op->fullColourFirst, bits)) << where;
                EXPECT_TRUE(SameBytes(one.picture, source)) << where << ": a refused picture stays as it was";
                continue;
            }
            if (!one.result.ok) continue; // a refusal of these values (dither to as many bits)
            ranOnce = true;
            EXPECT_TRUE(SameBytes(one.picture, many.picture)) << where;
            if (op->fullColourFirst) {
                EXPECT_EQ(one.picture.BitCount(), 24) << where;
            }
            if (!SameBytes(one.picture, source)) changedOnce = true;
        }
    }
    EXPECT_TRUE(ranOnce) << op->name << " ran with none of its examples";
    EXPECT_TRUE(changedOnce) << op->name << " changed none of the pictures";
}

INSTANTIATE_TEST_SUITE_P(Operations, EveryOperation, ::testing::ValuesIn(OperationNames()), [](const auto& i) {
    std::string name = i.param;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
});

} // namespace
