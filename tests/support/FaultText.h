#pragma once
// A fault of the emulated programmer from the text its --fault option
// takes; a text the emulator refuses fails the test that wrote it.
#include <gtest/gtest.h>

#include <string>

#include "emulator/Fault.h"

namespace test_support {

inline emu::Fault MakeFault(const std::string& text) {
  emu::Fault fault;
  std::string error;
  EXPECT_TRUE(emu::ParseFault(text, fault, error)) << error;
  return fault;
}

}  // namespace test_support
