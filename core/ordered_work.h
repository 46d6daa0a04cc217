// Work made on every core and used in order: the shape of a file writer whose pieces (PNG bands,
// HF2 tiles) are encoded independently but must reach the file one after another.
//
// RunInOrder calls produce(item, worker) for items 0..count-1 on up to `threads` threads and
// consume(item) on the calling thread in item order, each after its produce has returned. The
// threads are the row helper's (core/parallel_rows.h), which sleep between runs. At
// most `window` items are produced ahead of the next to consume, so a caller keeps the results
// in `window` slots (item % window) and memory stays bounded. `worker` (0..threads-1) names the
// thread, for per-thread scratch; worker 0 is the calling thread, which also produces whenever
// the item it must consume next has not been taken. Waiting threads sleep; none spins.
//
// Which thread produces an item never changes a result: items are independent, consumed in a
// fixed order. A produce that returns false or throws std::bad_alloc, or a consume that returns
// false, stops the run: nothing more is consumed and RunInOrder returns false.
#pragma once

#include <functional>

namespace core {

bool RunInOrder(int count, int threads, int window, const std::function<bool(int item, int worker)>& produce,
                const std::function<bool(int item)>& consume);

}  // namespace core
