// A test fixture that runs each test with a ScriptedHost, an empty in-memory profile and a
// fresh progress service installed, and fails the test when a scripted dialog answer could not
// be applied.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/therm.h"
#include "platform/profile.h"
#include "shell/recent_files.h"
#include "support/scripted_host.h"

class ScriptedHostTest : public ::testing::Test {
 protected:
  // Each test starts with an empty recent-file list: it is the program's one list, so a file read
  // by an earlier test in the same process would otherwise still be on it.
  ScriptedHostTest() : previousTherm_(SetTherm(&therm_)) {
    ThermDefault::ResetPlacementMemory();
    GetRecentFileList().Clear();
  }
  ~ScriptedHostTest() override {
    therm_.End();
    SetTherm(previousTherm_);
  }

  void TearDown() override {
    std::string all;
    for (const auto& e : host().Errors()) all += e + "\n";
    EXPECT_TRUE(host().Errors().empty()) << all;
  }

  platform::ScriptedHost& host() { return host_.Get(); }
  platform::MemoryProfile& profile() { return profile_.Own(); }
  ThermDefault& therm() { return therm_; }

 private:
  platform::ScopedScriptedHost host_;
  platform::ScopedProfile profile_;
  ThermDefault therm_;
  ThermInterface* previousTherm_;
};
