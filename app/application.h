// The Qt program: start-up and the main loop.
#pragma once

namespace ferrow {
int RunApplication(int argc, char** argv);
}  // namespace ferrow
