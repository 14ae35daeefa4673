// Opening a web address outside the game (a browser or a store page): which addresses may be
// opened at all, the opener that hands one to the desktop's own `xdg-open`, and the one that only
// keeps them (headless runs and tests, where nothing may leave the process). The address never
// passes through a shell: it is one argument of one program.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why `address` may not be opened, or empty when it may: it must be http:// or https:// with a
// host, and hold no space, no control character and none of the characters a shell gives a
// meaning to (; & | $ ` ' " < > ( ) \ { } and the like), whatever opens it.
std::string refused_web_address(std::string_view address);

class WebOpener {
 public:
  virtual ~WebOpener() = default;
  // Opens an address that `refused_web_address` accepts; a refused one is reported on stderr and
  // nothing is run. True when it was handed on.
  bool open(const std::string& address);
  // The addresses handed on, oldest first.
  const std::vector<std::string>& opened() const { return opened_; }

 protected:
  virtual bool hand_on(const std::string& address) = 0;

 private:
  std::vector<std::string> opened_;
};

// Keeps the address and opens nothing.
class RecordingWebOpener : public WebOpener {
 protected:
  bool hand_on(const std::string&) override { return true; }
};

// Starts `xdg-open ADDRESS` (found on the PATH) without waiting for it; children that ended are
// reaped at the next open and when the opener goes.
class DesktopWebOpener : public WebOpener {
 public:
  ~DesktopWebOpener() override;

 protected:
  bool hand_on(const std::string& address) override;

 private:
  void reap();
  std::vector<int> children_;
};

}  // namespace engine
