#pragma once

// What the picture benchmarks share: the test picture and the one-thread / all-threads runs.

#include <benchmark/benchmark.h>

#include <functional>

#include "imagekit/ImageBlock.h"

constexpr int kBenchWidth = 6000, kBenchHeight = 4000;

// A 24-bit picture with smooth gradients and fine texture, so that no operation meets only flat
// colour and edges and colours are everywhere.
ImageBlock MakeBenchPhoto(int width, int height);

// MakeBenchPhoto(kBenchWidth, kBenchHeight), made once.
const ImageBlock& BenchPhoto();

// Arg 1: one thread; any other: every core the machine has.
void UseThreads(const benchmark::State& state);

// Runs op on a fresh copy of picture each iteration (the copy is not timed), on the threads
// UseThreads gives; items are the pixels of picture.
void RunOnFreshCopy(benchmark::State& state, const ImageBlock& picture,
                    const std::function<void(ImageBlock& work)>& op);

// Registers the runs on one thread (Arg 1) and on every core (Arg 0), in milliseconds of real time.
void OneAndAllThreads(benchmark::internal::Benchmark* b);
