// Hands the pages of freed heap blocks back to the system. Pictures under the renderer's own-mapping
// threshold are heap blocks; once a screen's pictures go, their holes stay resident until the allocator
// is asked to let them go, and the next screen's pictures seldom fit them exactly.
#pragma once

namespace engine::freePages {

// Starts handing them back on a worker: the game thread does not wait (another thread's allocation may
// wait briefly for its arena). A call while one is under way waits for that one first.
void handBack();
// Waits for the last handBack to finish.
void wait();

} // namespace engine::freePages
