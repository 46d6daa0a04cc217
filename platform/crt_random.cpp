/*
 * Keeps one process-wide generator behind a mutex that each function holds for its whole body;
 * draws made between a copy-out and its put-back are overwritten.
 */
#include "platform/crt_random.h"

#include <mutex>

namespace platform {
namespace {

std::mutex g_lock;
CrtRandom g_random;

}  // namespace

int CrtRand() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_random.Next();
}

void CrtSrand(unsigned seed) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_random.Seed(seed);
}

CrtRandom CrtRandomState() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_random;
}

void SetCrtRandomState(const CrtRandom& random) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_random = random;
}

}  // namespace platform
