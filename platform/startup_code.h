// Where the code that runs once at start-up goes.
#pragma once

// Marks a function that runs once while the engine starts (the
// registration of a file's commands). The linker gathers such functions in
// one section of the program: each command file has one, and spread among
// the code they made starting touch a page or more of code in every file
// (the system reads code in steps of several pages), most of the program's
// code, which stayed resident for the whole run. Gathered, they take a few
// hundred kilobytes. Marked cold as well: they are compiled for size.
#if defined(__GNUC__) && defined(__ELF__)
#define ZARN_STARTUP_CODE __attribute__((cold, section("zarn_startup_code")))
#else
#define ZARN_STARTUP_CODE
#endif
