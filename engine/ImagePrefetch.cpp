/*
 * Worker threads claim paths from a shared queue, decode them outside the lock and leave a picture
 * or an exception in the item for Take to collect. The mutex guards the queue and next_, but not
 * threads_, so Start must not run beside another Start or the destructor.
 */
#include "engine/ImagePrefetch.h"

#include <algorithm>
#include <system_error>
#include <utility>

ImagePrefetch::~ImagePrefetch() {
  // Set before joining, so each worker leaves after its current picture instead of emptying the
  // queue.
  stop_ = true;
  for (std::thread& thread : threads_) thread.join();
}

void ImagePrefetch::Start(std::vector<std::string> paths, Decode decode) {
  for (std::thread& thread : threads_) thread.join();  // those asked for before are read first
  threads_.clear();
  std::lock_guard<std::mutex> lock(mutex_);
  const std::size_t first = items_.size();
  for (std::string& path : paths) items_.push_back({std::move(path), {}, nullptr, false, false});
  // A few threads: one picture takes a few milliseconds, and the device's start keeps a core.
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  // With 8 cores and 10 pictures this is min(7, 4, 10) = 4. The floor of 2 above leaves one worker
  // even when the core count is reported as 0.
  const std::size_t wanted = std::min<std::size_t>({cores - 1, kMostThreads, items_.size() - next_});
  // Each thread shares ownership of the decoder, which must outlive this call.
  auto shared = std::make_shared<Decode>(std::move(decode));
  try {
    for (std::size_t t = 0; t < wanted; ++t) threads_.emplace_back([this, shared] { Work(*shared); });
  } catch (const std::system_error&) {
    // Fewer threads than asked for read them all; with none, each is read when it is loaded.
  }
  // With no worker the new items would never be done and Take would wait on them forever; once
  // erased, they are simply not found.
  if (threads_.empty()) {
    items_.erase(items_.begin() + long(first), items_.end());
    next_ = items_.size();
  }
}

void ImagePrefetch::Work(const Decode& decode) {
  while (!stop_) {
    std::size_t i = 0;
    std::string path;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (next_ >= items_.size()) return;
      // Claiming the index under the lock gives each picture to one worker.
      i = next_++;
      path = items_[i].path;
    }
    TextureImage image;
    std::exception_ptr error;
    try {
      image = decode(path);
    } catch (...) {
      // An exception leaving a thread function would end the program, so it is stored for the
      // taker.
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      items_[i].image = std::move(image);
      items_[i].error = error;
      items_[i].done = true;
    }
    ready_.notify_all();
  }
}

std::optional<TextureImage> ImagePrefetch::Take(const std::string& path) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (Item& item : items_) {
    if (item.path != path || item.taken) continue;
    // Waiting releases the mutex, which the worker needs to publish its result.
    ready_.wait(lock, [&] { return item.done; });
    // Marked before the rethrow, so a failed picture is also handed out once. A path queued twice
    // can be taken twice.
    item.taken = true;
    if (item.error) std::rethrow_exception(item.error);
    return std::move(item.image);
  }
  return std::nullopt;
}
