#pragma once

#include "shell/builtin_fonts.h"

#include <gtest/gtest.h>

namespace qf::test {

// Pictures are drawn in the program's own fonts, as on any machine; registered once per test program.
class BuiltinFontsEnvironment : public ::testing::Environment {
    void SetUp() override { registerBuiltinFonts(); }
};
inline const auto *const builtinFontsEnvironment = ::testing::AddGlobalTestEnvironment(new BuiltinFontsEnvironment);

} // namespace qf::test
