#include "platform/Sound.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#if defined(WINKVZ_HAVE_CANBERRA)
#include <canberra.h>
#endif

namespace platform {
namespace {

SoundPlayer& Replacement() {
  static SoundPlayer player;
  return player;
}

#if defined(WINKVZ_HAVE_CANBERRA)
// One context for the run: an asynchronous sound plays on while it exists.
ca_context* Context() {
  static ca_context* context = [] {
    ca_context* made = nullptr;
    if (ca_context_create(&made) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
    return made;
  }();
  return context;
}

struct Waiter {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
};

void OnFinished(ca_context*, uint32_t, int, void* data) {
  auto* waiter = static_cast<Waiter*>(data);
  std::lock_guard<std::mutex> lock(waiter->mutex);
  waiter->finished = true;
  waiter->done.notify_all();
}

void PlayWithCanberra(const std::string& path, bool wait) {
  ca_context* context = Context();
  if (!context) return;
  if (!wait) {
    ca_context_play(context, 0, CA_PROP_MEDIA_FILENAME, path.c_str(), nullptr);
    return;
  }
  ca_proplist* props = nullptr;
  if (ca_proplist_create(&props) != CA_SUCCESS) return;
  ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, path.c_str());
  Waiter waiter;
  // The callback runs only when the sound really started; any error means
  // nothing plays and there is nothing to wait for.
  if (ca_context_play_full(context, 1, props, OnFinished, &waiter) == CA_SUCCESS) {
    std::unique_lock<std::mutex> lock(waiter.mutex);
    waiter.done.wait(lock, [&] { return waiter.finished; });
  }
  ca_proplist_destroy(props);
}
#endif

}  // namespace

void PlaySoundFile(const std::string& path, bool wait) {
  if (path.empty()) return;
  if (Replacement()) {
    Replacement()(path, wait);
    return;
  }
#if defined(WINKVZ_HAVE_CANBERRA)
  PlayWithCanberra(path, wait);
#else
  (void)wait;
#endif
}

SoundPlayer SetSoundPlayer(SoundPlayer player) {
  return std::exchange(Replacement(), std::move(player));
}

}  // namespace platform
