#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/TextureImage.h"

// Pictures read ahead on threads of their own, begun in the order given, while the program
// starts its device: decoding them takes about as long as creating the OpenGL context does.
// Each is taken once, by whoever loads it; what decoding threw is thrown to the taker, as
// reading the file then would have.
class ImagePrefetch {
 public:
  using Decode = std::function<TextureImage(const std::string& path)>;

  ImagePrefetch() = default;
  ImagePrefetch(const ImagePrefetch&) = delete;
  ImagePrefetch& operator=(const ImagePrefetch&) = delete;
  // Stops after the picture being read, and waits for that.
  ~ImagePrefetch();

  // Starts reading `paths` with `decode`, once those asked for before are read.
  void Start(std::vector<std::string> paths, Decode decode);
  // The picture read from `path`, once it is read; nothing when it was not asked for or has
  // been taken already.
  std::optional<TextureImage> Take(const std::string& path);

 private:
  struct Item {
    std::string path;
    TextureImage image;
    std::exception_ptr error;
    bool done = false;
    bool taken = false;
  };
  void Work(const Decode& decode);

  static constexpr std::size_t kMostThreads = 4;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Item> items_;  // a waiting taker keeps its item while more are asked for
  std::size_t next_ = 0;    // the first not yet begun
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};
