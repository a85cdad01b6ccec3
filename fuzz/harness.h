// Start-up shared by the fuzzing harnesses.
#pragma once

namespace zarn {

// Runs once per process, from LLVMFuzzerInitialize: the engine's start-up;
// secure mode on, so that no input can write, delete or change folders;
// no graphical front end; the standard C++ streams discarded (libFuzzer
// reports through the C stream of its own); and the working directory
// moved into a new private temporary folder, so that anything an input
// still manages to read or write relative to it stays there.
void fuzz_startup();

}  // namespace zarn
