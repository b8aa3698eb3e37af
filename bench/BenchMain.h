#pragma once
// The main() of a benchmark that needs a Qt application object (fonts,
// widgets): offscreen unless the environment chooses a platform.
#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace qobbench {

template <class Application>
int RunWithApplication(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qobbench
