#pragma once

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace platform {

// A service that a run (or a test) makes current while an installation
// lives: `auto installed = T::install(service);`. Installations nest; the one
// made last is current, and the one before comes back when it ends. The
// service keeps its own fallback for when nothing is installed.
template <class T>
class Installable {
  public:
    class Installation {
      public:
        Installation() = default;
        explicit Installation(T& service) : installed_(&service) { stack().push_back(installed_); }
        Installation(Installation&& other) noexcept : installed_(std::exchange(other.installed_, nullptr)) {}
        Installation& operator=(Installation&& other) noexcept {
            if (this != &other) {
                release();
                installed_ = std::exchange(other.installed_, nullptr);
            }
            return *this;
        }
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;
        ~Installation() { release(); }

      private:
        void release() {
            if (installed_) {
                // Only this installation's own entry: the same service may be installed twice.
                auto& s = stack();
                if (auto it = std::find(s.rbegin(), s.rend(), installed_); it != s.rend())
                    s.erase(std::next(it).base());
            }
            installed_ = nullptr;
        }
        T* installed_ = nullptr;
    };

    [[nodiscard]] static Installation install(T& service) { return Installation(service); }

  protected:
    // The service installed last, or nullptr.
    static T* installedService() { return stack().empty() ? nullptr : stack().back(); }

  private:
    static std::vector<T*>& stack() {
        static std::vector<T*> s;
        return s;
    }
};

}  // namespace platform
