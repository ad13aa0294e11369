#pragma once
// The narrow face of the pre-bidding ad SDK: a bid request per format whose answer (or error)
// is handed to the mediation SDK before it loads.

#include <functional>
#include <string>

namespace platform {

struct PrebidResult {
  bool ok = false;
  /// The bid response on success, the error text otherwise.
  std::string payload;
};

class AdsPrebidSdk {
 public:
  virtual ~AdsPrebidSdk() = default;
  virtual void Initialize(const std::string& appId, const std::string& mediationNetwork,
                          bool allowGeolocation) = 0;
  /// A full-screen video bid of `width` x `height`; `done` runs once, on the main thread.
  virtual void RequestVideo(const std::string& slot, int width, int height,
                            std::function<void(const PrebidResult&)> done) = 0;
  virtual void RequestBanner(const std::string& slot, int width, int height,
                             std::function<void(const PrebidResult&)> done) = 0;
  /// Drops an earlier banner request.
  virtual void DisposeBanner() = 0;
};

/// Desktop: no bidder; every request fails at once, so loads go on without a bid.
class AdsLocalPrebid : public AdsPrebidSdk {
 public:
  void Initialize(const std::string&, const std::string&, bool) override {}
  void RequestVideo(const std::string&, int, int, std::function<void(const PrebidResult&)> done) override {
    done({false, "no bidder on desktop"});
  }
  void RequestBanner(const std::string&, int, int, std::function<void(const PrebidResult&)> done) override {
    done({false, "no bidder on desktop"});
  }
  void DisposeBanner() override {}
};

}  // namespace platform
