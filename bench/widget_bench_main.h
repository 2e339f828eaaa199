#pragma once

#include "shell/builtin_fonts.h"
#include "theme/application_look.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// The main of a benchmark that draws widgets: the program's fonts and look, as its screens have them.
inline int runWidgetBenchmarks(int argc, char **argv) {
    QApplication app(argc, argv);
    qf::registerBuiltinFonts();
    qf::theme::applyApplicationLook(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
