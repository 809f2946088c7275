// The test files of one tests/ folder link into one program (zevo_test in
// cmake/Zevo.cmake), since linking a program for every file cost more than
// compiling them. Each file keeps its QTEST_MAIN, QTEST_GUILESS_MAIN or
// QTEST_APPLESS_MAIN line: this header, part of the tests' precompiled
// headers, makes that line register the file's test class under the file's
// name (tst_callserver for tst_callserver.cpp) with a function that runs it
// as Qt's main would: initMain, the application object the macro asks for,
// the test object and QTest::qExec. The program's main (testmain.cpp) runs
// the class its first argument names, with the rest of the arguments:
//
//     build/call/tests/zevo_call_tests tst_callserver -functions
//
// Every static initialiser of every file in the program runs before main,
// whichever class then runs: a file's set-up that changes the process (the
// engine's installed areas, say) belongs in its class's initMain() or
// initTestCase(), not in a global's initialiser.
#pragma once

#include <QtTest/qtest.h>

namespace tolv::testmain {

using RunTest = int (*)(int argc, char** argv);

// Registers the test class of the source file `file` (its __FILE__).
struct Registration {
    Registration(const char* file, RunTest run);
};

} // namespace tolv::testmain

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                           \
    static int zevoRunTest(int argc, char* argv[])                                    \
    {                                                                                 \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                       \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();            \
        __VA_ARGS__                                                                   \
        TestObject tc;                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                    \
        return QTest::qExec(&tc, argc, argv);                                         \
    }                                                                                 \
    static const ::tolv::testmain::Registration zevoTestRegistration(__FILE__, zevoRunTest);
